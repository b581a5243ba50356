// Spell books: which record the hero owns, and that outside names cannot leave the book folder.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "meta/SpellBook.h"
#include "meta/SpellBookManager.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace hexfall {
namespace {

std::string BookToml(int id, const std::string& tier = "Rare") {
    return "name = \"Book " + std::to_string(id) + "\"\nid = " + std::to_string(id) +
           "\ntier = \"" + tier + "\"\ndescription = \"d\"\ndamage = 2.5\n";
}

// Points the global game data folder at a temporary one for the life of the object. previous is
// read before the constructor body changes the setting, and the destructor puts it back before
// dir, a member, is itself destroyed.
struct BookStore {
    testing_support::TempDir dir;
    std::string previous = platform::GameDataDir();
    BookStore() {
        std::filesystem::create_directories(dir.path() + "/content/books");
        platform::SetGameDataDir(dir.path());
    }
    ~BookStore() { platform::SetGameDataDir(previous); }
    // Paths are relative to content, not to content/books, so a test can also place a file outside
    // the book folder.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(dir.path() + "/content/" + relative) << text;
    }
};

std::shared_ptr<SpellBookRecord> Entry(const std::string& asset, int id) {
    auto b = std::make_shared<SpellBookRecord>();
    b->name = asset;
    b->SpellBookID = id;
    return b;
}

// The object is inactive while the component is added and filled, because the book looks up its
// record when it is activated. Activated earlier, it would search before the name and the list are
// set.
SpellBook* MakeBook(platform::Engine& engine, const std::string& owned, std::vector<std::shared_ptr<SpellBookRecord>> list) {
    auto* o = engine.CreateObject("SpellBook");
    o->SetActive(false);
    auto* book = o->AddComponent<SpellBook>();
    book->ownedSpellBook = owned;
    book->spellBookSOList = std::move(list);
    o->SetActive(true);
    return book;
}

TEST(SpellBook, OwnedBookLookupOrder) {
    BookStore store;
    store.Write("books/Ember.toml", BookToml(1));
    store.Write("books/Frost.toml", BookToml(2, "Uncommon"));
    // A valid book one folder up, so that ../Secret would really load 66 if the name were
    // followed; the refusal cases expect 0 instead.
    store.Write("Secret.toml", BookToml(66));
    store.Write("books/Broken.toml", "id = \"two\"\n");

    struct Case {
        const char* what;
        std::string owned;
        std::vector<std::shared_ptr<SpellBookRecord>> list;
        int wantId;  // 0: no book
    };
    // List entries win over files, and the last match wins within the list: Ember has 1 on disk
    // and 7 and 9 in the list, giving 9. Frost is not listed in the second case, so its file gives
    // 2. The name frost must give 0 even where the file system ignores case and would open
    // Frost.toml.
    std::vector<Case> cases{
        {"later list entry beats earlier one and the resource", "Ember", {Entry("Ember", 7), Entry("Other", 8), Entry("Ember", 9)}, 9},
        {"resource only", "Frost", {Entry("Ember", 7)}, 2},
        {"names compare case-sensitively", "frost", {Entry("Frost", 5)}, 0},
        {"path out of the folder is refused", "../Secret", {}, 0},
        {"backslash separator is refused", "..\\Secret", {}, 0},
        {"absolute path is refused", store.dir.path() + "/content/Secret", {}, 0},
        {"broken record is no book", "Broken", {}, 0},
        {"unknown name", "Nothing", {}, 0},
        {"empty name owns nothing", "", {Entry("", 4)}, 0},
    };
    for (auto& c : cases) {
        platform::Engine engine;
        platform::Log::Clear();
        auto* book = MakeBook(engine, c.owned, c.list);
        EXPECT_EQ(book->ownedSpellBookID, c.wantId) << c.what;
        EXPECT_EQ(book->ownedSpellBookSO != nullptr, c.wantId != 0) << c.what;
    }
}

TEST(SpellBook, ResourceRecordFieldsAndErrors) {
    BookStore store;
    store.Write("books/Frost.toml", BookToml(2, "Uncommon"));
    auto frost = SpellBookRecord::LoadResource("Frost");
    ASSERT_TRUE(frost);
    EXPECT_EQ(frost->name, "Frost");
    EXPECT_EQ(frost->SpellBookName, "Book 2");
    EXPECT_EQ(int(frost->SpellBookTier), 0);
    EXPECT_FLOAT_EQ(frost->SpellBookDamage, 2.5f);

    store.Write("books/BadTier.toml", BookToml(3, "Mythic"));
    platform::Log::Clear();
    EXPECT_FALSE(SpellBookRecord::LoadResource("BadTier"));
    // One line has to carry both the file and the key; two separate errors would not pass.
    bool named = false;
    for (auto& l : platform::Log::Lines())
        named |= l.level == platform::LogLevel::Error && l.text.find("BadTier.toml") != std::string::npos &&
                 l.text.find("tier") != std::string::npos;
    EXPECT_TRUE(named) << "the error names the file and the key";
}

TEST(SpellBook, ShippedBooksAllReadAndTiersKeepTheirNumbers) {
    // No BookStore here, so the books come from the game's own data folder. Tiers are compared as
    // integers, so renumbering the enum fails here.
    for (auto [name, tier] : {std::pair{"EmberCodex", 1}, std::pair{"FrostLedger", 2}, std::pair{"StormPsalter", 4}}) {
        auto book = SpellBookRecord::LoadResource(name);
        ASSERT_TRUE(book) << name;
        EXPECT_EQ(int(book->SpellBookTier), tier) << name;
        EXPECT_FALSE(book->SpellBookName.empty());
    }
}

TEST(SpellBook, ASceneWithoutOneGetsItOnFirstAsk) {
    platform::Engine engine;
    EXPECT_EQ(engine.Find("SpellBook"), nullptr);
    // Instance makes the object when the scene has none, and the second call must return that one
    // and not make another.
    auto* book = SpellBook::Instance();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->object().name, "SpellBook");
    EXPECT_EQ(SpellBook::Instance(), book);
    EXPECT_EQ(book->ownedSpellBookSO, nullptr);
    EXPECT_EQ(SpellBookManager::Instance()->object().name, "SpellBookManager");
}

}  // namespace
}  // namespace hexfall
