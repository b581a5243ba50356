// Runs before the game's main: the command line, the saves folder kept in IndexedDB, and the
// page's lifecycle (hidden, shown, closed).
Module.arguments = Module.hexfallArguments || ['--data-dir', '/save'];

// Saves and preferences live in /save, an in-memory folder copied to and from IndexedDB. It is
// read back before main runs, so the game finds last session's files where it left them.
Module.preRun = (Module.preRun || []).concat(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('hexfall-save');
  FS.syncfs(true, function (err) {
    if (err) console.error('hexfall: saved files could not be read: ' + err);
    removeRunDependency('hexfall-save');
  });
});

// Called after every atomic write, and by the page when it is left. Copies run one at a time;
// writes during a copy get one more. The game calls this in the middle of its work (a save may
// be followed by a backup's rename in the same frame), and the copy lists the folder first and
// reads it later, so the game's calls wait for its frame to end; a copy that still finds a file
// gone (written again meanwhile) is repeated.
Module.hexfallPersisted = 0;
(function () {
  var busy = false, again = false, retries = 0;
  function copy() {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err && err.errno === 44 && retries < 3) { ++retries; again = true; }
      else if (err) console.error('hexfall: saved files could not be stored: ' + (err.message || err));
      else { retries = 0; Module.hexfallPersisted++; }
      if (again) { again = false; copy(); }
    });
  }
  Module.hexfallPersist = function (afterThisFrame) {
    if (afterThisFrame) setTimeout(copy, 0); else copy();
  };
})();

// Hidden (tab switched, phone locked) or closing: the game pauses and writes what it holds,
// sound stops; shown again: sound resumes, the game waits on its pause panel. This runs in the
// event itself, since a hidden page gets no further animation frame.
Module.onRuntimeInitialized = function () {
  var status = document.getElementById('status');
  if (status) status.remove();
  var hidden = false;
  function audio() { return Module.SDL2 && Module.SDL2.audioContext; }
  function leave() {
    if (hidden) return;
    hidden = true;
    if (Module._hexfall_page_hidden) Module._hexfall_page_hidden(1);
    Module.hexfallPersist(false);
    var a = audio();
    if (a && a.state === 'running') a.suspend();
  }
  function come_back() {
    if (!hidden) return;
    hidden = false;
    if (Module._hexfall_page_hidden) Module._hexfall_page_hidden(0);
    var a = audio();
    if (a && a.state === 'suspended') a.resume();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') leave(); else come_back();
  });
  window.addEventListener('pagehide', leave);
  window.addEventListener('pageshow', function (e) { if (e.persisted) come_back(); });
};
