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

// Called after every atomic write. Copies run one at a time; writes during a copy get one more.
Module.hexfallPersisted = 0;
(function () {
  var busy = false, again = false;
  Module.hexfallPersist = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error('hexfall: files could not be stored: ' + err);
      else Module.hexfallPersisted++;
      if (again) { again = false; Module.hexfallPersist(); }
    });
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
    Module.hexfallPersist();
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
