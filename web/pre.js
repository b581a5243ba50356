// Runs before the game's main: the command line, the saves folder kept in IndexedDB, one game
// per site at a time, the canvas's size, and the page's lifecycle (hidden, shown, closed).
Module.arguments = Module.hexfallArguments || ['--data-dir', '/save'];

// The player's page (no command line given) holds the site's one game; command pages (the
// browser tests, a developer's save tool) do not wait for it.
var hexfallPlayerPage = !Module.hexfallArguments;

// Saves and preferences live in /save, an in-memory folder copied to and from IndexedDB. It is
// read back before main runs, so the game finds last session's files where it left them; the
// player's page reads it only once it holds the game, so it never starts from what another tab
// was about to change.
Module.preRun = (Module.preRun || []).concat(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  hexfallWatchTransactions();
  addRunDependency('hexfall-save');
  var read = function () {
    FS.syncfs(true, function (err) {
      if (err) console.error('hexfall: saved files could not be read: ' + (err.message || err));
      hexfallFolderRead(!err);
      removeRunDependency('hexfall-save');
    });
  };
  if (hexfallPlayerPage) hexfallHoldGame(read); else read();
});

// Emscripten's copy waits for its IndexedDB transaction to complete and never hears of one
// the browser aborts, which is how a refused quota ends: the copy then never calls back. Each
// copy's transaction is watched here and an abort or a failed write ends the copy with it.
function hexfallWatchTransactions() {
  var reconcile = IDBFS.reconcile;
  IDBFS.reconcile = function (src, dst, callback) {
    var finished = false;
    function finish(err) {
      if (finished) return;
      finished = true;
      callback(err);
    }
    var db = src.type === 'remote' ? src.db : dst.db;
    var open = db.transaction;
    db.transaction = function () {
      var transaction = open.apply(db, arguments);
      db.transaction = open;
      transaction.addEventListener('error', function (e) {
        finish((e.target && e.target.error) || transaction.error || new Error('a write failed'));
      });
      transaction.addEventListener('abort', function () {
        finish(transaction.error || new Error('the copy was aborted'));
      });
      return transaction;
    };
    try {
      reconcile.call(IDBFS, src, dst, finish);
    } finally {
      db.transaction = open;
    }
  };
}

function hexfallIsRefusal(err) {
  var name = err && (err.name || (err.error && err.error.name));
  return name === 'QuotaExceededError' || /quota/i.test(String(err && (err.message || err)));
}

// A copy writes the whole folder over what IndexedDB holds, so none starts before the folder
// was read from it, and none at all when that read failed: what is stored stays as it was.
var hexfallRead = { done: false, ok: false, waiting: [] };
function hexfallFolderRead(ok) {
  hexfallRead.done = true;
  hexfallRead.ok = ok;
  var waiting = hexfallRead.waiting;
  hexfallRead.waiting = [];
  waiting.forEach(function (f) { f(); });
}
function hexfallWhenRead(f) {
  if (hexfallRead.done) f(); else hexfallRead.waiting.push(f);
}

// The first refusal to store is told to the player, once, in the game's own panel.
var hexfallRefusalTold = false;
function hexfallStoreRefused(what, err) {
  console.warn('hexfall: ' + what + ' could not be stored: ' + (err && (err.message || err.name) || err));
  if (hexfallRefusalTold) return;
  hexfallRefusalTold = true;
  if (Module._hexfall_store_refused) Module._hexfall_store_refused();
}

// Called after every atomic write, and by the page when it is left. Copies run one at a time;
// writes during a copy get one more. The game calls this in the middle of its work (a save may
// be followed by a backup's rename in the same frame), and the copy lists the folder first and
// reads it later, so the game's calls wait for its frame to end; a copy that still finds a file
// gone (written again meanwhile) is repeated. A refused copy leaves what IndexedDB held as it
// was (the transaction is all or nothing) and the next save tries again.
Module.hexfallPersisted = 0;
Module.hexfallRefused = 0;
(function () {
  var busy = false, again = false, retries = 0, stopped = false, waiting = [];
  function copy() {
    if (stopped) return;
    if (!hexfallRead.done) { hexfallWhenRead(copy); return; }
    if (!hexfallRead.ok) {
      hexfallStoreRefused('saved files', new Error('what is stored could not be read, so it is left as it is'));
      var done = waiting; waiting = [];
      done.forEach(function (f) { f(); });
      return;
    }
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err && err.errno === 44 && retries < 3) { ++retries; again = true; }
      else if (err && hexfallIsRefusal(err)) { retries = 0; Module.hexfallRefused++; hexfallStoreRefused('saved files', err); }
      else if (err) { retries = 0; console.error('hexfall: saved files could not be stored: ' + (err.message || err)); }
      else { retries = 0; Module.hexfallPersisted++; }
      if (again) { again = false; copy(); return; }
      var done = waiting; waiting = [];
      done.forEach(function (f) { f(); });
    });
  }
  Module.hexfallPersist = function (afterThisFrame) {
    if (afterThisFrame) setTimeout(copy, 0); else copy();
  };
  // One last copy of everything written, then no more: this tab has handed the game over, and
  // its folder is older than what the other tab will write.
  Module.hexfallPersistAndStop = function (then) {
    waiting.push(function () { stopped = true; then(); });
    again = busy;
    if (!busy) copy();
  };
})();

// One game per site: two tabs each holding the save in memory would write over each other's
// purchases. The game is a Web Lock; a tab that finds it held says so and offers to play here,
// which asks the holder (over a BroadcastChannel) to save and stop, and starts once it has.
var HEXFALL_LOCK = 'hexfall-game';
var hexfallChannel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('hexfall') : null;
var hexfallHandOver = null;  // set while this tab holds the game

function hexfallElsewhere(shown, buttonText) {
  var panel = document.getElementById('elsewhere');
  var status = document.getElementById('status');
  if (!panel) return;
  panel.hidden = !shown;
  if (status) status.hidden = shown;
  if (buttonText) document.getElementById('play-here').textContent = buttonText;
}

function hexfallHoldGame(start) {
  if (!navigator.locks) { start(); return; }  // no locks: one tab is all we can assume
  var granted = false;
  navigator.locks.request(HEXFALL_LOCK, function () {
    granted = true;
    hexfallElsewhere(false);
    return new Promise(function (release) {
      hexfallHandOver = function () {
        hexfallHandOver = null;
        hexfallWhenRead(function () { hexfallStopHere(release); });
      };
      start();
    });
  });
  // Asking for the game again on a reload: the tab's last page may hold it for a moment longer.
  var askedHere = sessionStorage.getItem('hexfall-play-here') === '1';
  sessionStorage.removeItem('hexfall-play-here');
  if (askedHere && hexfallChannel) hexfallChannel.postMessage('take-over');
  setTimeout(function () { if (!granted) hexfallElsewhere(true); }, 500);
  document.getElementById('play-here').onclick = function () {
    if (granted) return;
    document.getElementById('play-here').disabled = true;
    if (hexfallChannel) hexfallChannel.postMessage('take-over');
  };
}

if (hexfallChannel) hexfallChannel.onmessage = function (e) {
  if (e.data === 'take-over' && hexfallHandOver) hexfallHandOver();
};

// Handing over: the game pauses and writes what it holds, the folder is copied a last time,
// the game stops, and only then the lock goes to the other tab.
function hexfallStopHere(release) {
  if (Module._hexfall_page_hidden) Module._hexfall_page_hidden(1);
  Module.hexfallPersistAndStop(function () {
    if (Module.pauseMainLoop) Module.pauseMainLoop();
    var a = Module.SDL2 && Module.SDL2.audioContext;
    if (a && a.state === 'running') a.suspend();
    Module.hexfallStopped = true;
    document.getElementById('canvas').hidden = true;
    hexfallElsewhere(true);
    var button = document.getElementById('play-here');
    button.disabled = false;
    // This page's copy of the game is out of date now: playing here again starts afresh.
    button.onclick = function () {
      sessionStorage.setItem('hexfall-play-here', '1');
      location.reload();
    };
    release();
  });
}

// The canvas's CSS size follows the window and the safe-area insets (a notch, the home bar, a
// phone turned). SDL sizes the drawing buffer only on a window resize, and an inset that
// changes alone sends none: then the picture would be stretched until the next one.
function hexfallFollowCanvasSize() {
  var canvas = Module.canvas;
  if (!canvas || typeof ResizeObserver !== 'function') return;
  new ResizeObserver(function () {
    if (Module.hexfallStopped) return;
    var ratio = Math.min((typeof devicePixelRatio === 'number' && devicePixelRatio) || 1, Module.hexfallMaxPixelRatio || 2);
    var r = canvas.getBoundingClientRect();
    if (Math.abs(canvas.width - r.width * ratio) >= 1 || Math.abs(canvas.height - r.height * ratio) >= 1)
      window.dispatchEvent(new Event('resize'));
  }).observe(canvas);
}

// Hidden (tab switched, phone locked) or closing: the game pauses and writes what it holds,
// sound stops; shown again: sound resumes, the game waits on its pause panel. This runs in the
// event itself, since a hidden page gets no further animation frame.
Module.onRuntimeInitialized = function () {
  var status = document.getElementById('status');
  if (status) status.remove();
  hexfallFollowCanvasSize();
  var hidden = false;
  function audio() { return Module.SDL2 && Module.SDL2.audioContext; }
  function leave() {
    if (hidden || Module.hexfallStopped) return;
    hidden = true;
    if (Module._hexfall_page_hidden) Module._hexfall_page_hidden(1);
    Module.hexfallPersist(false);
    var a = audio();
    if (a && a.state === 'running') a.suspend();
  }
  function come_back() {
    if (!hidden || Module.hexfallStopped) return;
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

// The offline worker's install failed (web/sw.js says why): a refusal to store is told as the
// saves' is, anything else only logged; the game plays on from the network either way.
Module.hexfallOfflineCopyFailed = function (report) {
  if (hexfallIsRefusal(report)) hexfallStoreRefused('the offline copy', report);
  else console.warn('hexfall: the offline copy could not be made: ' + report.message);
};

// The game asks for one of the player's files (OPEN REPLAY): the browser's own picker, on an
// input kept in the page; while it takes drops (RECENT RUNS is open) a file dropped on the page
// goes the same way. The file's bytes are copied into the page's memory, where the game reads
// them like any file; one too large is not read at all. The game hears of it through
// hexfall_file_chosen, with the copy's path or why there is none.
function hexfallHandOverFile(file, maxBytes) {
  var answer = function (path, problem) {
    Module.ccall('hexfall_file_chosen', null, ['string', 'string'], [path, problem]);
  };
  if (file.size > maxBytes) {
    answer('', 'the file is too large (' + file.size + ' bytes)');
    return;
  }
  file.arrayBuffer().then(function (bytes) {
    var path = '/tmp/chosen-file';
    FS.writeFile(path, new Uint8Array(bytes));
    answer(path, '');
  }, function (e) {
    answer('', 'the file could not be read (' + (e && (e.message || e.name) || e) + ')');
  });
}

Module.hexfallPickFile = function (accept, maxBytes) {
  var input = document.getElementById('hexfall-file');
  if (!input) {
    input = document.createElement('input');
    input.type = 'file';
    input.id = 'hexfall-file';
    input.hidden = true;
    document.body.appendChild(input);
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      if (file) hexfallHandOverFile(file, Number(input.dataset.maxBytes));
    });
  }
  input.accept = accept;
  input.dataset.maxBytes = String(maxBytes);
  input.value = '';  // the same file chosen again is a new choice
  input.click();
};

// The largest file a drop may bring, 0 while the game takes none. A file dropped at any other
// time is refused here: the browser would otherwise open it in place of the game.
Module.hexfallDropsTaken = 0;
document.addEventListener('dragover', function (e) {
  e.preventDefault();
  if (e.dataTransfer) e.dataTransfer.dropEffect = Module.hexfallDropsTaken ? 'copy' : 'none';
});
document.addEventListener('drop', function (e) {
  e.preventDefault();
  var file = e.dataTransfer && e.dataTransfer.files && e.dataTransfer.files[0];
  if (file && Module.hexfallDropsTaken) hexfallHandOverFile(file, Module.hexfallDropsTaken);
});
