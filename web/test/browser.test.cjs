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
  const before = await canvasShot(page);
  const at = await widget(page, 'UpgradesButton');
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
  await page.waitForTimeout(200);
  const held = await canvasShot(page);
  // Slid off the button before lifting: no click.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: at.x, y: 40, id: 1 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(200);
  const after = await canvasShot(page);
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
