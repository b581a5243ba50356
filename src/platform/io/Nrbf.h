#pragma once
// MS-NRBF (Microsoft's binary object stream format) for the one shape the save file uses: a
// single class record whose members are all Int32 or Single primitives.
//
//   SerializedStreamHeader (0)  RootId, HeaderId -1, version 1.0
//   BinaryLibrary (12)          LibraryId, LibraryName
//   ClassWithMembersAndTypes (5) ObjectId, Name, MemberCount, MemberNames,
//                               BinaryTypes (all Primitive), PrimitiveTypes, LibraryId
//   member values, untyped, in member order
//   MessageEnd (11)
//
// Little-endian throughout; strings are a 7-bit variable-length byte count followed by
// UTF-8 bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/io/Result.h"

namespace platform {

enum class NrbfPrimitive : uint8_t { Int32 = 8, Single = 11 };

struct NrbfMember {
    std::string name;
    NrbfPrimitive type = NrbfPrimitive::Int32;
    int32_t intValue = 0;    // when type is Int32
    float floatValue = 0;    // when type is Single
    size_t valueOffset = 0;  // set by the reader: where the value starts in the stream
    size_t typeOffset = 0;   // set by the reader: where its primitive type byte is

    static NrbfMember Int(std::string name, int32_t v) { return {std::move(name), NrbfPrimitive::Int32, v, 0}; }
    static NrbfMember Float(std::string name, float v) { return {std::move(name), NrbfPrimitive::Single, 0, v}; }
};

struct NrbfClass {
    std::string className;
    std::string libraryName;
    std::vector<NrbfMember> members;
    size_t classNameOffset = 0;  // set by the reader
};

// Limits the reader enforces; the writer's callers stay within them.
constexpr size_t kNrbfMaxStringBytes = 1024;
constexpr size_t kNrbfMaxMembers = 1024;

// Same input, same bytes: no ids or stamps that vary between runs.
std::vector<uint8_t> WriteNrbf(const NrbfClass& record);

// Accepts exactly the shape above. Every length and record type is checked; truncation,
// trailing bytes, other record types, non-primitive or other primitive members, invalid
// UTF-8, duplicate member names and over-long strings are errors, each reported as
// "at byte N: ..." with N the offset of the item at fault. Never reads outside `bytes`.
Result<NrbfClass> ReadNrbf(const uint8_t* bytes, size_t size);
inline Result<NrbfClass> ReadNrbf(const std::vector<uint8_t>& bytes) { return ReadNrbf(bytes.data(), bytes.size()); }

}  // namespace platform
