// Replaces emscripten's own device pixel ratio: SDL sizes the drawing buffer from it, and a
// phone's full ratio (3 and more) costs more fill than a mid-range GPU has at 60 fps. The cap
// can be set before the game loads as Module.hexfallMaxPixelRatio.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
    var cap = Module['hexfallMaxPixelRatio'] || 2.0;
    return Math.min(ratio, cap);
  },
});
