// The web build in a real browser: Debian's Chromium, headless, driven by Playwright's core,
// with a phone's viewport (412 x 915 CSS pixels, pixel ratio 2.625) and touch input.
//
// Environment: HEXFALL_SITE (the built site), HEXFALL_NATIVE (the desktop binary, for the
// state hash), CHROMIUM (the browser). Ends with "N passed, N failed"; exits 1 on a failure.
const { chromium } = require('playwright-core');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('../serve.cjs');

const SITE = path.resolve(process.env.HEXFALL_SITE || 'build/web/site');
const NATIVE = process.env.HEXFALL_NATIVE;
const PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const PIXEL_RATIO_CAP = 2;  // web/library.js
// The game's own work in a frame (its frame function: logic, drawing calls, audio) must stay
// under 50 ms. Whole frames, as the page sees them between animation frames, also hold the
// browser's compositing, which headless Chromium does on the CPU (SwiftShader) on a machine
// shared with other jobs: they are reported, and only a whole frame of 100 ms or more fails.
const MAX_FRAME_MS = 50;
const MAX_WHOLE_FRAME_MS = 100;
// On a shared CI runner frame times measure the runner more than the game: there
// (HEXFALL_WEB_FRAME_LIMITS=report) a frame over the limit is reported with the figures instead.
const FRAME_LIMITS_REPORTED = process.env.HEXFALL_WEB_FRAME_LIMITS === 'report';
function checkFrames(f, what) {
  const over = [];
  if (!(f.work.max < MAX_FRAME_MS)) over.push(`the game's part of a frame ${what} took ${f.work.max.toFixed(1)} ms`);
  if (!(f.max < MAX_WHOLE_FRAME_MS)) over.push(`a whole frame ${what} took ${f.max.toFixed(1)} ms`);
  if (FRAME_LIMITS_REPORTED) {
    for (const o of over) figure(`over the frame limit (reported only): ${o}`);
    return;
  }
  check(over.length === 0, over.join('; '));
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });
const figures = [];
const figure = text => figures.push(text);
function check(ok, message) { if (!ok) throw new Error(message); }

// ---- Page helpers

async function firstFrame(page, timeout = 10000) {
  await page.waitForFunction(() => window.Module && Module.hexfallFirstFrame > 0, null, { timeout });
  return page.evaluate(() => Module.hexfallFirstFrame);
}

// A UI object's centre in CSS pixels, or null when it is not on screen.
async function widget(page, name) {
  return page.evaluate(name => {
    const text = Module.ccall('hexfall_widget_rect', 'string', ['string'], [name]);
    if (!text) return null;
    const [x, y, w, h] = text.split(',').map(Number);
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    const s = c.width / r.width;
    return { x: r.left + (x + w / 2) / s, y: r.top + (y + h / 2) / s };
  }, name);
}

async function position(page, name) {
  const text = await page.evaluate(n => Module.ccall('hexfall_object_position', 'string', ['string'], [n]), name);
  if (!text) return null;
  const [x, y, timeScale] = text.split(',').map(Number);
  return { x, y, timeScale };
}

async function waitWidget(page, name, timeout = 10000) {
  await page.waitForFunction(n => window.Module && Module.ccall &&
    Module.ccall('hexfall_widget_rect', 'string', ['string'], [n]) !== '', name, { timeout });
  return widget(page, name);
}

async function tap(page, name) {
  const at = await waitWidget(page, name);
  check(at, `${name} is not on screen`);
  await page.touchscreen.tap(at.x, at.y);
}

// A finger down, moved by (dx, dy) in steps, held, and lifted: real touch events.
async function drag(page, cdp, from, dx, dy, holdMs) {
  const point = (x, y) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from.x, from.y) });
  for (let i = 1; i <= 8; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(from.x + dx * i / 8, from.y + dy * i / 8) });
    await page.waitForTimeout(16);
  }
  await page.waitForTimeout(holdMs);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Every animation frame's length from now on, in the page.
async function recordFrames(page) {
  await page.evaluate(() => {
    window.frameTimes = [];
    Module.hexfallWork = [];
    let last = performance.now();
    const step = now => { window.frameTimes.push(now - last); last = now; requestAnimationFrame(step); };
    requestAnimationFrame(step);
  });
}
function stats(t) {
  const sorted = [...t].sort((a, b) => a - b);
  return { count: t.length, median: sorted[Math.floor(sorted.length / 2)] || 0, max: sorted[sorted.length - 1] || 0 };
}
// Frame lengths since recordFrames, and the game's own share of them (its frame function).
async function takeFrames(page) {
  const [frames, work] = await page.evaluate(() => {
    const r = [window.frameTimes, Module.hexfallWork || []];
    window.frameTimes = []; Module.hexfallWork = [];
    return r;
  });
  const f = stats(frames), w = stats(work);
  return { ...f, work: w };
}
const describe = f => `${f.count} frames, median ${f.median.toFixed(1)} ms, longest ${f.max.toFixed(1)} ms; the game's part: median ${f.work.median.toFixed(2)} ms, longest ${f.work.max.toFixed(1)} ms`;

async function noGesture(expression) {
  const r = await cdp.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true, userGesture: false });
  return r.result.value;
}

async function canvasShot(page) { return page.locator('#canvas').screenshot(); }

async function hide(page, hidden) {
  // What the browser does when the tab is switched or the phone is locked.
  await page.evaluate(hidden => {
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The game's own command line in the page (?args=...); returns what it printed once `done` matches.
async function runCommand(context, url, args, done, timeout = 60000) {
  const page = await context.newPage();
  const lines = [];
  page.on('console', m => lines.push(m.text()));
  await page.goto(`${url}?args=${args.join(',')}`);
  const start = Date.now();
  while (!lines.some(l => done.test(l))) {
    check(Date.now() - start < timeout, `no "${done}" from ${args.join(' ')}: ${lines.slice(-5).join(' | ')}`);
    await page.waitForTimeout(100);
  }
  return { page, lines };
}

// ---- The tests, in order: they share one phone context, as one player's visits would.

let server, url, browser, context, page, cdp, version, audioBeforeTouch;
const errors = [];
function watch(p) {
  p.on('pageerror', e => errors.push(`page error: ${e.message}`));
  p.on('console', m => { if (m.type() === 'error') errors.push(`console error: ${m.text()}`); });
}

test('first frame under 10 s on loopback, canvas matches the viewport times the capped pixel ratio', async () => {
  const t0 = Date.now();
  await page.goto(url);
  const ms = await firstFrame(page);
  // A phone's browser holds the sound back until the first touch; headless Chromium does not,
  // so hold it here as a phone would (without a gesture: Playwright's own evaluate is one).
  audioBeforeTouch = await noGesture(`Module.SDL2.audioContext.suspend().then(() => Module.SDL2.audioContext.state)`);
  figure(`first frame on loopback: ${(Date.now() - t0)} ms (page clock ${ms.toFixed(0)} ms)`);
  const c = await page.evaluate(() => { const c = document.getElementById('canvas'); return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, dpr: devicePixelRatio }; });
  const ratio = Math.min(c.dpr, PIXEL_RATIO_CAP);
  check(c.cw === 412 && c.ch === 915, `canvas is ${c.cw}x${c.ch} CSS pixels, not the viewport`);
  check(c.w === Math.floor(412 * ratio) && c.h === Math.floor(915 * ratio), `drawing buffer ${c.w}x${c.h} for ratio ${ratio}`);
  const scroll = await page.evaluate(() => [document.documentElement.scrollHeight, document.documentElement.scrollWidth]);
  check(scroll[0] <= 915 && scroll[1] <= 412, `the page scrolls: ${scroll}`);
});

test('a rotated screen resizes the canvas, and back', async () => {
  for (const [w, h] of [[915, 412], [412, 915]]) {
    await page.setViewportSize({ width: w, height: h });
    await page.waitForFunction(([w, h]) => { const c = document.getElementById('canvas'); return c.width === Math.floor(w * 2) && c.height === Math.floor(h * 2); }, [w, h], { timeout: 5000 });
    const at = await waitWidget(page, 'PlayButton');
    check(at.x > 0 && at.x < w && at.y > 0 && at.y < h, `Play is off screen at ${w}x${h}: ${JSON.stringify(at)}`);
  }
});

test('the menu keeps drawing, a finger on a button shows it pressed, the first touch starts the sound', async () => {
  check(audioBeforeTouch === 'suspended', `sound is ${audioBeforeTouch} before any touch`);
  const frames = await noGesture('Module.hexfallFrames');
  await page.waitForTimeout(700);
  const drawn = await noGesture('Module.hexfallFrames') - frames;
  check(drawn >= 5, `the menu drew ${drawn} frames in 0.7 s`);
  const at = await widget(page, 'UpgradesButton');
  // The button's middle only: the daily card's countdown beside it changes every second.
  const buttonShot = () => page.screenshot({ clip: { x: at.x - 80, y: at.y - 20, width: 160, height: 40 } });
  const before = await buttonShot();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
  await page.waitForTimeout(200);
  const held = await buttonShot();
  // Slid off the button before lifting: no click.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: at.x, y: 40, id: 1 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(200);
  const after = await buttonShot();
  check(!held.equals(before), 'a held button looks the same as before');
  check(after.equals(before), 'the menu did not come back to its picture after the finger slid off');
  check(await widget(page, 'PlayButton'), 'the main menu is gone after the finger slid off a button');
  const sound = await noGesture('Module.SDL2.audioContext.state');
  check(sound === 'running', `sound is ${sound} after the first touch`);
});

test('Play loads the game, no frame taking the game 50 ms', async () => {
  await recordFrames(page);
  await page.waitForTimeout(1000);
  const menu = await takeFrames(page);
  await tap(page, 'PlayButton');
  await waitWidget(page, 'PauseButton', 15000);
  await page.waitForTimeout(1000);
  const play = await takeFrames(page);
  figure(`menu: ${describe(menu)}`);
  figure(`Play: ${describe(play)}`);
  checkFrames(menu, 'in the menu');
  checkFrames(play, 'around Play');
});

test('a held drag steers the hero, and no frame of the run takes the game 50 ms', async () => {
  const start = await position(page, 'Hero');
  check(start, 'no hero');
  await recordFrames(page);
  const from = { x: 206, y: 700 };
  await drag(page, cdp, from, 90, 0, 1500);
  const right = await position(page, 'Hero');
  await drag(page, cdp, from, 0, -90, 1500);
  const up = await position(page, 'Hero');
  check(right.x - start.x > 1, `a drag to the right moved the hero by ${(right.x - start.x).toFixed(2)}`);
  check(Math.abs(right.y - start.y) < (right.x - start.x) / 3, 'a drag to the right moved the hero sideways');
  check(up.y - right.y > 1, `a drag upwards moved the hero by ${(up.y - right.y).toFixed(2)}`);
  await page.waitForTimeout(6000);
  const run = await takeFrames(page);
  figure(`in play: ${describe(run)}`);
  checkFrames(run, 'of the run');
});

test('a hidden page pauses the game and its sound; shown again, the pause panel is up', async () => {
  // A run of its own, so that no level-up panel holds the game already when the page is hidden.
  await page.goto(`${url}?args=--no-level-ups`);
  await firstFrame(page);
  await tap(page, 'PlayButton');
  await waitWidget(page, 'PauseButton', 15000);
  await page.waitForTimeout(1000);
  check(!(await widget(page, 'PauseMenuUI')), 'the pause panel is up before the page was hidden');
  check((await position(page, 'Hero')).timeScale > 0, 'the game is held still before the page was hidden');
  await hide(page, true);
  const hidden = await page.evaluate(() => Module.SDL2.audioContext.state);
  await page.waitForTimeout(300);
  await hide(page, false);
  await page.waitForTimeout(300);
  const shown = await page.evaluate(() => Module.SDL2.audioContext.state);
  check(hidden !== 'running', `sound is ${hidden} while hidden`);
  check(shown === 'running', `sound is ${shown} once shown again`);
  check(await widget(page, 'PauseMenuUI'), 'no pause panel after the page was hidden');
  const a = await position(page, 'Hero');
  check(a.timeScale === 0, `the game runs on behind the pause panel (time scale ${a.timeScale})`);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => Module.ccall('hexfall_widget_rect', 'string', ['string'], ['PauseMenuUI']) === '', null, { timeout: 3000 });
  const b = await position(page, 'Hero');
  check(b.timeScale > 0, 'Escape on the pause panel did not resume');
});

test('the save and the preferences survive a reload', async () => {
  // Gold to spend, written by the game's own save command into the page's storage.
  const gold = await runCommand(context, url, ['--data-dir', '/save', 'save', 'set', 'totalGold=5000'], /^wrote /);
  await gold.page.waitForFunction(() => Module.hexfallPersisted > 0, null, { timeout: 5000 });
  await gold.page.close();
  await page.goto(url);
  await firstFrame(page);
  // An upgrade bought in the shop, and the music turned down in the options.
  await tap(page, 'UpgradesButton');
  await tap(page, 'DamageCard/BuyButton');
  await tap(page, 'BackButton');
  await tap(page, 'OptionsButton');
  await waitWidget(page, 'MusicSlider');
  await page.waitForTimeout(500);  // the panel's opening animation
  const slider = await widget(page, 'MusicSlider');
  await page.touchscreen.tap(slider.x + 70, slider.y);  // on the track, right of the knob
  if (process.env.HEXFALL_WEB_SHOTS) await page.screenshot({ path: path.join(process.env.HEXFALL_WEB_SHOTS, 'options.png') });
  const copies = await page.evaluate(() => Module.hexfallPersisted);
  await tap(page, 'CloseButton');
  await page.waitForFunction(n => Module.hexfallPersisted > n, copies, { timeout: 5000 });
  await page.reload();
  await firstFrame(page);
  const files = await page.evaluate(() => ({
    prefs: FS.analyzePath('/save/prefs.txt').exists ? FS.readFile('/save/prefs.txt', { encoding: 'utf8' }) : '',
  }));
  const music = /MusicVolume=([0-9.e-]+)/.exec(files.prefs);
  check(music && Number(music[1]) > 0.55, `preferences after the reload: ${JSON.stringify(files.prefs)}`);
  const shown = await runCommand(context, url, ['--data-dir', '/save', 'save', 'show'], /^bestScore=/);
  const text = shown.lines.join('\n');
  await shown.page.close();
  const left = /^totalGold=(\d+)$/m.exec(text), level = /^damageUpgradeLevel=(\d+)$/m.exec(text);
  check(left && Number(left[1]) < 5000, `gold after buying and reloading: ${left && left[1]}`);
  check(level && Number(level[1]) === 1, `damage level after buying and reloading: ${level && level[1]}`);
});

test('the second visit loads and plays offline; a new build replaces the cache', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
  await context.setOffline(true);
  try {
    await page.reload();
    await firstFrame(page);
    await tap(page, 'PlayButton');
    await waitWidget(page, 'PauseButton', 15000);
  } finally {
    await context.setOffline(false);
  }
  const before = await page.evaluate(() => caches.keys());
  check(before.length === 1 && before[0] === `hexfall-${version}`, `caches before the new build: ${before}`);
  server.nextBuild = `${version}-next`;  // the server now sends a worker of another build
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then(r => r.update()));
  for (let i = 0; i < 75; ++i) {  // the new worker installs, activates and clears up
    const keys = await page.evaluate(() => caches.keys());
    if (keys.length === 1 && keys[0] === `hexfall-${version}-next`) break;
    await page.waitForTimeout(200);
  }
  const after = await page.evaluate(() => caches.keys());
  check(after.length === 1 && after[0] === `hexfall-${version}-next`, `caches after the new build: ${after}`);
});

test('a seeded bot run gives the same state hash in the browser as natively', async () => {
  check(NATIVE && fs.existsSync(NATIVE), 'no native binary (HEXFALL_NATIVE)');
  const args = ['run', '--headless', '--seed', '11', '--duration', '20', '--bot', 'kite'];
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hexfall-hash-'));
  execFileSync(NATIVE, [...args, '--report', path.join(dir, 'r.json')], { env: { ...process.env, HEXFALL_DATA_DIR: dir }, stdio: 'ignore' });
  const native = JSON.parse(fs.readFileSync(path.join(dir, 'r.json'), 'utf8'));
  fs.rmSync(dir, { recursive: true, force: true });
  const web = await runCommand(context, url, [...args, '--report', '/tmp/r.json'], /^run: seed=/, 120000);
  const report = JSON.parse(await web.page.evaluate(() => FS.readFile('/tmp/r.json', { encoding: 'utf8' })));
  await web.page.close();
  figure(`state hash after a 20 s kite run, seed 11: ${report.state_hash} (browser), ${native.state_hash} (native)`);
  check(report.frames === native.frames, `frames ${report.frames} in the browser, ${native.frames} natively`);
  check(report.state_hash === native.state_hash, `state hash ${report.state_hash} in the browser, ${native.state_hash} natively`);
});

test('replays recorded natively, one of them played by real mouse input, verify in the browser', async () => {
  check(NATIVE && fs.existsSync(NATIVE), 'no native binary (HEXFALL_NATIVE)');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hexfall-replays-'));
  const env = { ...process.env, HEXFALL_DATA_DIR: dir };
  const kite = path.join(dir, 'kite.hxr'), human = path.join(dir, 'human.hxr');
  execFileSync(NATIVE, ['run', '--headless', '--seed', '7', '--duration', '30', '--bot', 'kite', '--record', kite], { env, stdio: 'ignore' });
  // A window under Xvfb, driven by xdotool: drags on the joystick, taps on the cards.
  execFileSync(path.join(__dirname, '../../scripts/record-human'), [NATIVE, human, '20'], { env, stdio: 'ignore' });
  for (const [name, file] of [['kite', kite], ['human', human]]) {
    execFileSync(NATIVE, ['replay', file, '--verify', '--report', path.join(dir, 'v.json')], { env, stdio: 'ignore' });
    const native = JSON.parse(fs.readFileSync(path.join(dir, 'v.json'), 'utf8'));
    // The file goes into the page's saved folder, which the next page reads before its main.
    const bytes = [...fs.readFileSync(file)];
    const writer = await runCommand(context, url, ['save', 'show'], /./, 60000);
    await writer.page.evaluate(b => new Promise((resolve, reject) => {
      FS.writeFile('/save/replay.hxr', new Uint8Array(b));
      FS.syncfs(false, err => (err ? reject(err) : resolve()));
    }), bytes);
    await writer.page.close();
    const web = await runCommand(context, url, ['replay', '/save/replay.hxr', '--verify', '--report', '/tmp/v.json'], /^replay: /, 180000);
    const report = JSON.parse(await web.page.evaluate(() => FS.readFile('/tmp/v.json', { encoding: 'utf8' })));
    await web.page.close();
    figure(`replay ${name} (${bytes.length} bytes): ${report.replayed && report.replayed.state_hash} in the browser, ${native.replayed.state_hash} natively, recorded ${native.recorded.state_hash}`);
    check(report.result === 'verified', `the ${name} replay in the browser: ${report.result} (${report.reason})`);
    check(report.replayed.state_hash === native.recorded.state_hash, `${name}: ${report.replayed.state_hash} in the browser, ${native.recorded.state_hash} recorded`);
  }
  fs.rmSync(dir, { recursive: true, force: true });
});

test('a link with a replay plays it in the page', async () => {
  check(NATIVE && fs.existsSync(NATIVE), 'no native binary (HEXFALL_NATIVE)');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hexfall-link-'));
  const shared = path.join(SITE, 'shared-test.hxr');
  execFileSync(NATIVE, ['run', '--headless', '--seed', '9', '--duration', '20', '--bot', 'kite', '--record', shared],
               { env: { ...process.env, HEXFALL_DATA_DIR: dir }, stdio: 'ignore' });
  const p = await context.newPage();
  watch(p);
  try {
    await p.goto(`${url}?replay=shared-test.hxr`);
    const start = Date.now();
    let shown = null;
    while (!shown && Date.now() - start < 30000) {
      await p.waitForTimeout(200);
      shown = await p.evaluate(() => typeof Module !== 'undefined' && Module.calledRun &&
        Module.ccall('hexfall_widget_rect', 'string', ['string'], ['PauseButton'])).catch(() => null);
    }
    check(shown, 'the replay did not bring up the game scene within 30 s');
    const t0 = await p.evaluate(() => Module.hexfallFrames);
    await p.waitForTimeout(1000);
    const t1 = await p.evaluate(() => Module.hexfallFrames);
    check(t1 > t0, 'the replay does not draw');
  } finally {
    await p.close();
    fs.rmSync(shared, { force: true });
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// A natively recorded replay, as a player would have been sent one.
function recordReplay(seed) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hexfall-shared-'));
  const file = path.join(dir, `seed-${seed}.hxr`);
  execFileSync(NATIVE, ['run', '--headless', '--seed', String(seed), '--duration', '20', '--bot', 'kite', '--record', file],
               { env: { ...process.env, HEXFALL_DATA_DIR: dir }, stdio: 'ignore' });
  return { dir, file, bytes: fs.readFileSync(file) };
}

async function widgetText(p, name) {
  return p.evaluate(n => Module.ccall('hexfall_widget_text', 'string', ['string'], [n]), name);
}

// The page's share sheet: one that takes files, stubbed to keep what it was handed, or none.
function shareSheet(present) {
  if (present) {
    navigator.canShare = data => !!(data && data.files && data.files.length);
    navigator.share = data => { window.sharedData = data; return Promise.resolve(); };
  } else {
    delete Navigator.prototype.share;
    delete Navigator.prototype.canShare;
  }
}

test('SHARE on the game-over panel and in RECENT RUNS: the share sheet gets the replay file, else it downloads', async () => {
  check(NATIVE && fs.existsSync(NATIVE), 'no native binary (HEXFALL_NATIVE)');
  const recorded = recordReplay(5);
  const keptName = 'run-20270102-050000-timed.hxr';
  const places = [
    // The game-over panel of a run just ended (the panel opened at once), its replay kept in the
    // run's copy of the saves folder.
    { where: 'game-over panel', query: '?args=--data-dir,/save,--panel,gameover', button: 'ShareReplayButton', note: 'ReplayNote' },
    // A replay kept in the saves folder, shared from its row.
    { where: 'RECENT RUNS', query: '', open: 'RecentRunsButton', button: 'RecentRunsPanel/Panel/Runs/RecentRun/ShareButton', note: 'RecentRunsPanel/Panel/Note' },
  ];
  try {
    for (const place of places) {
      for (const sheet of [true, false]) {
        const what = `${place.where}, ${sheet ? 'with' : 'without'} a share sheet`;
        const { ctx, p } = await freshPage({ acceptDownloads: true });
        try {
          if (!place.query) {
            const writer = await runCommand(ctx, url, ['save', 'show'], /./, 60000);
            await writer.page.evaluate(([name, b]) => new Promise((resolve, reject) => {
              FS.mkdirTree('/save/replays');
              FS.writeFile(`/save/replays/${name}`, new Uint8Array(b));
              FS.syncfs(false, err => (err ? reject(err) : resolve()));
            }), [keptName, [...recorded.bytes]]);
            await writer.page.close();
          }
          await p.addInitScript(shareSheet, sheet);
          await p.goto(url + place.query);
          await firstFrame(p);
          if (place.open) await tap(p, place.open);
          await waitWidget(p, place.button, 15000);
          await p.waitForTimeout(500);  // the panel's opening
          // What the game has kept, read from the page's files.
          const kept = await p.evaluate(() => {
            const found = [];
            const walk = dir => {
              for (const n of FS.readdir(dir)) {
                if (n === '.' || n === '..') continue;
                const f = `${dir}/${n}`;
                if (FS.isDir(FS.stat(f).mode)) walk(f);
                else if (/^run-.*\.hxr$/.test(n)) found.push({ name: n, bytes: [...FS.readFile(f)] });
              }
            };
            walk('/save'); walk('/tmp');
            return found;
          });
          check(kept.length === 1, `${what}: ${kept.length} kept replays in the page: ${kept.map(k => k.name).join(', ')}`);
          if (!place.query) check(Buffer.from(kept[0].bytes).equals(recorded.bytes), `${what}: the kept replay is not the one written`);
          const download = sheet ? null : p.waitForEvent('download', { timeout: 10000 });
          await tap(p, place.button);
          let name, bytes;
          if (sheet) {
            await p.waitForFunction(() => window.sharedData, null, { timeout: 10000 });
            const shared = await p.evaluate(async () => {
              const f = window.sharedData.files;
              return { count: f.length, name: f[0].name, size: f[0].size, bytes: [...new Uint8Array(await f[0].arrayBuffer())] };
            });
            check(shared.count === 1 && shared.size === shared.bytes.length, `${what}: shared ${JSON.stringify({ ...shared, bytes: undefined })}`);
            name = shared.name;
            bytes = Buffer.from(shared.bytes);
          } else {
            const d = await download;
            name = d.suggestedFilename();
            bytes = fs.readFileSync(await d.path());
          }
          check(name === kept[0].name, `${what}: the file is called ${name}, kept as ${kept[0].name}`);
          check(bytes.subarray(0, 4).toString('latin1') === 'HXRP', `${what}: the file starts ${bytes.subarray(0, 4).toString('hex')}`);
          check(bytes.equals(Buffer.from(kept[0].bytes)), `${what}: ${bytes.length} bytes handed over, ${kept[0].bytes.length} kept, or other bytes`);
          const note = await widgetText(p, place.note);
          check(note === 'Copied to your browser', `${what}: the note says "${note}"`);
          figure(`SHARE (${what}): ${name}, ${bytes.length} bytes`);
        } finally {
          await ctx.close();
        }
      }
    }
  } finally {
    fs.rmSync(recorded.dir, { recursive: true, force: true });
  }
});

test('OPEN REPLAY in RECENT RUNS plays the file chosen in the picker or dropped on the page, and refuses a bad one with its reason', async () => {
  check(NATIVE && fs.existsSync(NATIVE), 'no native binary (HEXFALL_NATIVE)');
  const recorded = recordReplay(9);
  const damaged = path.join(recorded.dir, 'damaged.hxr');
  const flipped = Buffer.from(recorded.bytes);
  flipped[flipped.length - 1] ^= 0x5a;
  fs.writeFileSync(damaged, flipped);
  const text = path.join(recorded.dir, 'notes.txt');
  fs.writeFileSync(text, 'not a replay\n');
  const { ctx, p } = await freshPage();
  try {
    const c = await ctx.newCDPSession(p);
    await p.goto(url);
    await firstFrame(p);
    const note = 'RecentRunsPanel/Panel/Note';
    // The browser's picker, answered as a person choosing the file would.
    await c.send('Page.enable');
    await c.send('Page.setInterceptFileChooserDialog', { enabled: true });
    const viaPicker = async file => {
      const opened = new Promise(resolve => c.once('Page.fileChooserOpened', resolve));
      await tap(p, 'OpenReplayButton');
      const chooser = await Promise.race([opened, p.waitForTimeout(5000).then(() => null)]);
      check(chooser, 'OPEN REPLAY opened no file picker');
      await c.send('DOM.setFileInputFiles', { files: [file], backendNodeId: chooser.backendNodeId });
    };
    // A file dragged in from the desktop and let go in the middle of the page.
    const viaDrop = async file => {
      const at = { x: 206, y: 457 };
      const data = { items: [], files: [file], dragOperationsMask: 1 };
      for (const type of ['dragEnter', 'dragOver', 'drop']) await c.send('Input.dispatchDragEvent', { type, x: at.x, y: at.y, data });
    };
    const noteSays = () => widgetText(p, note);
    const refusals = [
      { how: 'picker', choose: viaPicker, file: damaged, says: 'Cannot play it: the replay file is damaged (its checksum does not match)' },
      { how: 'drop', choose: viaDrop, file: text, says: 'Cannot play it: not a replay file' },
    ];
    await tap(p, 'RecentRunsButton');
    for (const r of refusals) {
      await r.choose(r.file);
      await p.waitForFunction(([n, says]) => Module.ccall('hexfall_widget_text', 'string', ['string'], [n]) === says, [note, r.says], { timeout: 5000 })
        .catch(async () => { throw new Error(`${r.how}, ${path.basename(r.file)}: the note says "${await noteSays()}"`); });
      check(await widget(p, 'RecentRunsPanel'), `${r.how}: the refused file closed RECENT RUNS`);
      figure(`OPEN REPLAY by ${r.how}, ${path.basename(r.file)}: "${r.says}"`);
    }
    for (const [how, choose] of [['drop', viaDrop], ['picker', viaPicker]]) {
      if (!(await widget(p, 'RecentRunsPanel'))) await tap(p, 'RecentRunsButton');
      await waitWidget(p, 'RecentRunsPanel/Panel', 5000).catch(async () => {
        await p.screenshot({ path: path.join(os.tmpdir(), 'hexfall-open-replay.png') });
        throw new Error(`${how}: RECENT RUNS did not open (the page: ${path.join(os.tmpdir(), 'hexfall-open-replay.png')})`);
      });
      await choose(recorded.file);
      await waitWidget(p, 'ViewerPause', 15000).catch(async e => {
        throw new Error(`${how}: the chosen replay did not come up (the note says "${await noteSays().catch(() => '')}"): ${e.message}`);
      });
      const t0 = await p.evaluate(() => Module.ccall('hexfall_game_time', 'number', [], []));
      await p.waitForTimeout(1500);
      const t1 = await p.evaluate(() => Module.ccall('hexfall_game_time', 'number', [], []));
      check(t1 - t0 > 0.1, `${how}: the chosen replay plays: game time ${t0.toFixed(2)} s, then ${t1.toFixed(2)} s 1.5 s later`);
      check(await position(p, 'Hero'), `${how}: no hero in the chosen replay`);
      figure(`OPEN REPLAY by ${how}: ${recorded.bytes.length} bytes, played ${(t1 - t0).toFixed(2)} game seconds in 1.5 s`);
      await p.keyboard.press('Escape');  // leaves the viewer, back to the main menu
      await waitWidget(p, 'RecentRunsButton', 15000);
      await p.waitForTimeout(1000);  // the menu's first frames
    }
    // Out of RECENT RUNS, a dropped file is not the game's to take, nor the browser's to open.
    await viaDrop(recorded.file);
    await p.waitForTimeout(1000);
    check(!(await widget(p, 'ViewerPause')) && (await widget(p, 'PlayButton')), 'a file dropped on the main menu was played or left the game');
  } finally {
    await ctx.close();
    fs.rmSync(recorded.dir, { recursive: true, force: true });
  }
});

// The leaderboard server started here, on another port than the page's: its answers reach the
// page only through CORS.
test('the leaderboard panel reads a board from a server on another origin', async () => {
  const SERVER = process.env.HEXFALL_SERVER;
  if (!SERVER || !fs.existsSync(SERVER)) { figure('leaderboard test skipped: no hexfall-server (HEXFALL_SERVER)'); return; }
  check(NATIVE && fs.existsSync(NATIVE), 'no native binary (HEXFALL_NATIVE)');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hexfall-board-'));
  fs.chmodSync(dir, 0o777);  // the server drops to nobody when started by root
  const portFile = path.join(dir, 'port');
  const args = ['serve', '--database', path.join(dir, 'db'), '--listen', '127.0.0.1:0', '--port-file', portFile,
                '--verifier', NATIVE, '--quiet'];
  if (process.getuid && process.getuid() === 0) args.push('--user', 'nobody');
  const { spawn } = require('child_process');
  const leaderboard = spawn(SERVER, args, { stdio: 'ignore' });
  const p = await context.newPage();
  watch(p);
  try {
    let port = 0;
    for (let i = 0; i < 200 && !port; ++i) {
      if (fs.existsSync(portFile)) port = Number(fs.readFileSync(portFile, 'utf8').trim()) || 0;
      if (!port) await new Promise(r => setTimeout(r, 25));
    }
    check(port > 0, 'hexfall-server did not start');
    const board = `http://127.0.0.1:${port}`;
    const replay = path.join(dir, 'run.hxr');
    execFileSync(NATIVE, ['run', '--headless', '--seed', '4', '--duration', '15', '--bot', 'kite', '--record', replay],
                 { env: { ...process.env, HEXFALL_DATA_DIR: dir }, stdio: 'ignore' });
    const body = JSON.stringify({ replay: fs.readFileSync(replay).toString('base64'), name: 'Browser Test', wait_seconds: 20 });
    const sent = await fetch(`${board}/api/v1/runs`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body });
    check(sent.status === 201, `the run was not verified: ${sent.status} ${await sent.text()}`);
    await p.goto(`${url}?server=${encodeURIComponent(board)}`);
    await firstFrame(p);
    await tap(p, 'LeaderboardButton');
    await tap(p, 'AllTimeTab');
    await waitWidget(p, 'BoardRow', 10000);
    check(await widget(p, 'Status'), 'the panel shows no status line');
  } finally {
    await p.close();
    leaderboard.kill('SIGTERM');
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('on a throttled link (9 Mbit/s, 40 ms) the first frame comes within 10 s', async () => {
  const fresh = await browser.newContext(PHONE);
  const p = await fresh.newPage();
  watch(p);
  const c = await fresh.newCDPSession(p);
  await c.send('Network.enable');
  await c.send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8 });
  const t0 = Date.now();
  await p.goto(url);
  await firstFrame(p, 10000);
  figure(`first frame on 9 Mbit/s: ${Date.now() - t0} ms`);
  await fresh.close();
});

// A context of its own (its own storage, locks and HTTP cache) with one page watched for errors.
async function freshPage(options = {}) {
  const ctx = await browser.newContext({ ...PHONE, ...options });
  const p = await ctx.newPage();
  watch(p);
  return { ctx, p };
}

// The save as the game's own save tool reads it from the page's storage.
async function storedSave(ctx) {
  const shown = await runCommand(ctx, url, ['--data-dir', '/save', 'save', 'show'], /^bestScore=/);
  const text = shown.lines.join('\n');
  await shown.page.close();
  const member = name => { const m = new RegExp(`^${name}=(\\d+)$`, 'm').exec(text); return m ? Number(m[1]) : null; };
  return { gold: member('totalGold'), damage: member('damageUpgradeLevel'), health: member('healthUpgradeLevel') };
}

async function setGold(ctx, gold) {
  const set = await runCommand(ctx, url, ['--data-dir', '/save', 'save', 'set', `totalGold=${gold}`], /^wrote /);
  await set.page.waitForFunction(() => Module.hexfallPersisted > 0, null, { timeout: 5000 });
  await set.page.close();
}

async function buy(p, card) {
  const copies = await p.evaluate(() => Module.hexfallPersisted);
  await tap(p, 'UpgradesButton');
  await tap(p, `${card}Card/BuyButton`);
  await tap(p, 'BackButton');
  return copies;
}

// A quota of 400 kB, set before the site stores anything (Chromium keeps an override set later
// from refusing): the save fits, the offline copy does not, and a filler file in the saves
// folder makes the game's next copies too large for it.
test('a refused storage quota is told once in the game, later saves are tried again, nothing stored is lost', async () => {
  const { ctx, p } = await freshPage();
  const warnings = [];
  p.on('console', m => { if (m.type() === 'warning') warnings.push(m.text()); });
  try {
    const c = await ctx.newCDPSession(p);
    await c.send('Storage.overrideQuotaForOrigin', { origin: url.replace(/\/$/, ''), quotaSize: 400000 });
    await setGold(ctx, 5000);
    await p.goto(url);
    await firstFrame(p);
    // The worker's copy starts once the game has drawn: on a busy machine its refusal may be told
    // before the count below is in place, which then starts at that one telling.
    const toldBefore = await p.evaluate(() => {
      const told = typeof hexfallRefusalTold !== 'undefined' && hexfallRefusalTold;
      Module.storeRefusals = told ? 1 : 0;
      const report = Module._hexfall_store_refused;
      Module._hexfall_store_refused = () => { ++Module.storeRefusals; report(); };
      return told;
    });
    // The offline worker cannot keep its copy: the player is told, in the game's panel.
    await p.waitForFunction(() => Module.storeRefusals > 0, null, { timeout: 30000 });
    if (!toldBefore) await waitWidget(p, 'ErrorPanel', 3000);
    check(warnings.some(w => /offline copy could not be stored/.test(w)), `warnings: ${warnings.join(' | ')}`);
    await p.waitForFunction(() => Module.ccall('hexfall_widget_rect', 'string', ['string'], ['ErrorPanel']) === '', null, { timeout: 8000 });
    // A purchase whose copy no longer fits: refused, not told a second time, the stored save kept.
    await p.evaluate(() => FS.writeFile('/save/filler.bin', new Uint8Array(600000)));
    await buy(p, 'Damage');
    await p.waitForFunction(() => Module.hexfallRefused > 0, null, { timeout: 5000 });
    check(await p.evaluate(() => Module.storeRefusals) === 1, 'the refusal was told more than once');
    check(!(await widget(p, 'ErrorPanel')), 'the refusal was shown a second time');
    check(warnings.some(w => /saved files could not be stored/.test(w)), `warnings: ${warnings.join(' | ')}`);
    const kept = await storedSave(ctx);
    check(kept.gold === 5000 && kept.damage === 0, `what was stored before the refusal: ${JSON.stringify(kept)}`);
    // Room again: the next save stores everything the game holds.
    await p.evaluate(() => FS.unlink('/save/filler.bin'));
    const copies = await buy(p, 'Health');
    await p.waitForFunction(n => Module.hexfallPersisted > n, copies, { timeout: 5000 });
    const stored = await storedSave(ctx);
    check(stored.damage === 1 && stored.health === 1 && stored.gold === 4800, `stored once there was room: ${JSON.stringify(stored)}`);
  } finally {
    await ctx.close();
  }
});

test('a second tab says the game is open elsewhere; playing there hands it over, no purchase lost', async () => {
  const { ctx, p: a } = await freshPage();
  try {
    await setGold(ctx, 5000);
    await a.goto(url);
    await firstFrame(a);
    const b = await ctx.newPage();
    watch(b);
    await b.goto(url);
    await b.waitForSelector('#elsewhere:not([hidden])', { timeout: 5000 });
    const text = await b.locator('#elsewhere').innerText();
    check(/Hexfall is open in another tab/.test(text), `the second tab says: ${text}`);
    check(!(await b.evaluate(() => Module.hexfallFirstFrame)), 'the second tab runs the game too');
    const copies = await buy(a, 'Damage');
    await a.waitForFunction(n => Module.hexfallPersisted > n, copies, { timeout: 5000 });
    // Play here: the first tab saves and stops, the second starts from what it stored.
    await b.locator('#play-here').tap();
    await firstFrame(b, 15000);
    check(await a.evaluate(() => Module.hexfallStopped === true), 'the first tab plays on');
    check(await a.locator('#elsewhere').isVisible(), 'the first tab does not say where the game went');
    const frames = await a.evaluate(() => Module.hexfallFrames);
    const before = await b.evaluate(() => Module.hexfallPersisted);
    await buy(b, 'Health');
    await b.waitForFunction(n => Module.hexfallPersisted > n, before, { timeout: 5000 });
    check(await a.evaluate(() => Module.hexfallFrames) === frames, 'the stopped tab still draws');
    const stored = await storedSave(ctx);
    check(stored.damage === 1 && stored.health === 1 && stored.gold === 4800, `stored after both purchases: ${JSON.stringify(stored)}`);
  } finally {
    await ctx.close();
  }
});

test('changed safe-area insets resize the drawing buffer at once', async () => {
  const { ctx, p } = await freshPage();
  try {
    await p.goto(url);
    await firstFrame(p);
    const c = await ctx.newCDPSession(p);
    const matches = () => p.evaluate(() => {
      const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      return { css: [r.width, r.height], buffer: [c.width, c.height] };
    });
    for (const insets of [{ top: 47, bottom: 34, left: 0, right: 0 }, { top: 0, bottom: 0, left: 0, right: 0 }]) {
      await c.send('Emulation.setSafeAreaInsetsOverride', { insets });
      let m;
      for (let i = 0; i < 20; ++i) {
        m = await matches();
        if (m.buffer[0] === Math.floor(m.css[0] * 2) && m.buffer[1] === Math.floor(m.css[1] * 2)) break;
        await p.waitForTimeout(50);
      }
      check(m.css[1] === 915 - insets.top - insets.bottom, `insets ${JSON.stringify(insets)} left the canvas ${m.css} CSS pixels`);
      check(m.buffer[0] === Math.floor(m.css[0] * 2) && m.buffer[1] === Math.floor(m.css[1] * 2),
        `insets ${JSON.stringify(insets)}: drawing buffer ${m.buffer} for a canvas of ${m.css} CSS pixels`);
    }
  } finally {
    await ctx.close();
  }
});

// What the game can show: every string in the code (escapes decoded as the compiler does) and
// in the content.
function shownCharacters() {
  const chars = new Set();
  const walk = (dir, ext, each) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const f = path.join(dir, e.name);
      if (e.isDirectory()) walk(f, ext, each); else if (ext.test(e.name)) each(fs.readFileSync(f, 'utf8'));
    }
  };
  const decode = (body, wide) => {
    const bytes = [];
    const re = /\\(?:u([0-9A-Fa-f]{4})|U([0-9A-Fa-f]{8})|x([0-9A-Fa-f]+)|([0-7]{1,3})|([\s\S]))|([^\\]+)/g;
    for (let m; (m = re.exec(body));) {
      if (m[1] || m[2]) bytes.push(...Buffer.from(String.fromCodePoint(parseInt(m[1] || m[2], 16))));
      else if (m[3] || m[4]) {
        const unit = m[3] ? parseInt(m[3], 16) : parseInt(m[4], 8);
        if (wide) bytes.push(...Buffer.from(String.fromCodePoint(unit))); else bytes.push(unit & 0xff);
      } else if (m[5]) bytes.push(...Buffer.from(m[5]));
      else bytes.push(...Buffer.from(m[6]));
    }
    return Buffer.from(bytes).toString('utf8');
  };
  const add = text => { for (const ch of text) if (ch.codePointAt(0) > 0x7e && ch !== '\ufffd') chars.add(ch); };
  const root = path.resolve(__dirname, '../..');
  walk(path.join(root, 'src'), /\.(cpp|h)$/, text => {
    const code = text.replace(/\/\/[^\n]*|\/\*[\s\S]*?\*\//g, ' ');
    const token = /(u8|[uUL])?(?:R"([^(\s]*)\(([\s\S]*?)\)\2"|"((?:[^"\\\n]|\\.)*)"|'(?:[^'\\\n]|\\.)*')/g;
    for (let m; (m = token.exec(code));) {
      if (m[3] !== undefined) add(m[3]);
      else if (m[4] !== undefined) add(decode(m[4], /^[uUL]$/.test(m[1] || '')));
    }
  });
  walk(path.join(root, 'content'), /\.toml$/, text => {
    for (const m of text.matchAll(/"((?:[^"\\\n]|\\.)*)"|'([^'\n]*)'/g)) add(m[2] !== undefined ? m[2] : decode(m[1], true));
  });
  return [...chars];
}

test('the fonts carry every character the game can show', async () => {
  // The collector of the site's build, on escapes of every kind the texts may be written with.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hexfall-glyphs-'));
  fs.mkdirSync(path.join(dir, 'src')); fs.mkdirSync(path.join(dir, 'content'));
  fs.writeFileSync(path.join(dir, 'src', 'Texts.cpp'),
    'auto a = "LV 1 \\u2192 2"; auto b = "\\xE2\\x96\\xB6"; auto c = u8"\\342\\234\\223"; auto d = "\\U0001F600";\n');
  fs.writeFileSync(path.join(dir, 'content', 'texts.toml'), 'title = "Frost \\u2744"\n');
  const collected = execFileSync('python3', ['-c',
    'import importlib.util, sys; s = importlib.util.spec_from_file_location("m", sys.argv[1]); m = importlib.util.module_from_spec(s); ' +
    's.loader.exec_module(m); print("".join(c for c in m.used_characters(sys.argv[2]) if ord(c) > 0x7e))',
    path.resolve(__dirname, '../make-data.py'), dir], { encoding: 'utf8' }).trim();
  fs.rmSync(dir, { recursive: true, force: true });
  for (const ch of ['\u2192', '\u25b6', '\u2713', '\u{1f600}', '\u2744'])
    check(collected.includes(ch), `the font subset misses ${ch} of the fixture: ${collected}`);
  // The game's own texts, against the fonts the site ships.
  const shown = shownCharacters();
  check(shown.includes('\u25b6'), `no escaped arrow found in the code: ${shown.join('')}`);
  await page.goto(url);
  await firstFrame(page);
  const missing = await page.evaluate(text => Module.ccall('hexfall_missing_glyphs', 'string', ['string'], [text]), shown.join(''));
  figure(`characters outside ASCII the game can show: ${shown.join('')}`);
  check(missing === '', `the fonts lack ${[...missing].map(c => `${c} (U+${c.codePointAt(0).toString(16).toUpperCase()})`).join(', ')}`);
});

// First visits over a link shaped at the server (slow 4G: 1.6 Mbit/s, 150 ms), once with
// the offline worker and once without: the worker must not download the game again.
test('a first visit moves each file once, with or without the offline worker', async () => {
  const visit = async withWorker => {
    const { ctx, p } = await freshPage(withWorker ? {} : { serviceWorkers: 'block' });
    try {
      server.sent = [];
      server.shape = { bitsPerSecond: 1.6e6, latencyMs: 150 };
      const t0 = Date.now();
      await p.goto(url);
      await firstFrame(p, 60000);
      const frameMs = Date.now() - t0;
      if (withWorker) {
        await p.evaluate(() => navigator.serviceWorker.ready);
        await p.waitForFunction(() => caches.keys().then(k => k.length === 1), null, { timeout: 30000 });
      }
      await p.waitForTimeout(1000);
      const sent = server.sent;
      return { frameMs, bytes: sent.reduce((n, r) => n + r.bytes, 0), names: sent.map(r => r.name) };
    } finally {
      server.shape = null;
      await ctx.close();
    }
  };
  const alone = await visit(false);
  const worker = await visit(true);
  figure(`first visit, slow 4G at the server: ${(alone.bytes / 1e6).toFixed(3)} MB, first frame ${alone.frameMs} ms without the worker; ` +
    `${(worker.bytes / 1e6).toFixed(3)} MB, first frame ${worker.frameMs} ms with it`);
  const twice = worker.names.filter((n, i) => worker.names.indexOf(n) !== i && n !== 'index.html');
  check(twice.length === 0, `sent more than once: ${twice.join(', ')} (${worker.names.join(', ')})`);
  check(worker.bytes <= alone.bytes * 1.05, `the first visit moved ${worker.bytes} bytes with the worker, ${alone.bytes} without`);
});

test('no page errors and no console errors', async () => {
  check(errors.length === 0, errors.join('\n'));
});

// ---- Runner

(async () => {
  version = fs.readFileSync(path.join(SITE, 'version.txt'), 'utf8').trim();
  const served = { raw: 0, gzip: 0, br: 0 };
  for (const f of fs.readdirSync(SITE)) {
    if (/\.(gz|br)$/.test(f) || f === 'version.txt') continue;
    const size = n => fs.existsSync(path.join(SITE, n)) ? fs.statSync(path.join(SITE, n)).size : fs.statSync(path.join(SITE, f)).size;
    served.raw += size(f); served.gzip += size(f + '.gz'); served.br += size(f + '.br');
  }
  figure(`served: ${(served.raw / 1e6).toFixed(2)} MB raw, ${(served.gzip / 1e6).toFixed(2)} MB gzip, ${(served.br / 1e6).toFixed(2)} MB brotli`);
  server = await serve(SITE, 0);
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    // Sound only after a gesture, as on a phone (Playwright's default lets any page play).
    ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'],
  });
  context = await browser.newContext(PHONE);
  page = await context.newPage();
  watch(page);
  cdp = await context.newCDPSession(page);
  let passed = 0, failed = 0;
  const only = process.env.HEXFALL_WEB_TESTS ? new RegExp(process.env.HEXFALL_WEB_TESTS) : null;
  for (const t of tests) {
    if (only && !only.test(t.name)) continue;
    const t0 = Date.now();
    try {
      await t.fn();
      ++passed;
      console.log(`ok   ${t.name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
    } catch (e) {
      ++failed;
      console.log(`FAIL ${t.name}\n     ${String(e && e.message || e).split('\n').join('\n     ')}`);
      if (process.env.HEXFALL_WEB_SHOTS) await page.screenshot({ path: path.join(process.env.HEXFALL_WEB_SHOTS, `fail-${passed + failed}.png`) }).catch(() => {});
    }
  }
  await browser.close();
  server.close();
  for (const f of figures) console.log(`     ${f}`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch(e => { console.error(e); console.log('0 passed, 1 failed'); process.exit(1); });
