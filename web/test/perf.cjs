// Frame rate of the web build on a slow phone: Debian's Chromium, headless, a 412 x 915 CSS pixel
// viewport at pixel ratio 2 with the CPU throttled (Emulation.setCPUThrottlingRate), playing a
// kite bot run (invulnerable) in a window, as the page draws it. At the game second AT it records
// the page's animation frames for a few seconds: the median frame gives the frame rate, and the
// game's own part of each frame (its frame function) is reported beside it.
//
// Environment: HEXFALL_SITE (the built site), CHROMIUM (the browser), HEXFALL_PERF_THROTTLE
// (default 4), HEXFALL_PERF_AT (game second, default 300), HEXFALL_PERF_SECONDS (recorded
// seconds, default 10), HEXFALL_PERF_RUNS (survival,horde: which to play), HEXFALL_PERF_SHOTS (a folder: a PNG of each page at AT). Both runs play
// at once in their own browser, so the whole takes a little over AT seconds. Exits 1 when a run
// misses its target.
const { chromium } = require('playwright-core');
const fs = require('fs');
const path = require('path');
const { serve } = require('../serve.cjs');

const SITE = path.resolve(process.env.HEXFALL_SITE || 'build/web/site');
const THROTTLE = Number(process.env.HEXFALL_PERF_THROTTLE || 4);
const AT = Number(process.env.HEXFALL_PERF_AT || 300);
const SECONDS = Number(process.env.HEXFALL_PERF_SECONDS || 10);
const SHOTS = process.env.HEXFALL_PERF_SHOTS || '';
const PROFILE = process.env.HEXFALL_PERF_PROFILE || '';
const PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const RUNS = [
  { name: 'survival', mode: 'timed', minFps: 55 },
  { name: 'horde', mode: 'horde', minFps: 45 },
].filter(r => !process.env.HEXFALL_PERF_RUNS || process.env.HEXFALL_PERF_RUNS.split(',').includes(r.name));

function stats(t) {
  const s = [...t].sort((a, b) => a - b);
  return { count: s.length, median: s[Math.floor(s.length / 2)] || 0, p90: s[Math.floor(s.length * 0.9)] || 0, max: s[s.length - 1] || 0 };
}

// The profile's functions by their own share of the samples, the biggest first.
function printOwnTimes(name, profile) {
  const byId = new Map(profile.nodes.map(n => [n.id, n]));
  const own = new Map();
  for (const id of profile.samples) {
    const f = byId.get(id).callFrame;
    const key = f.functionName || `(${f.url.split('/').pop()}:${f.lineNumber})`;
    own.set(key, (own.get(key) || 0) + 1);
  }
  const total = profile.samples.length || 1;
  const top = [...own].sort((a, b) => b[1] - a[1]).slice(0, 40);
  console.log(`${name}: own time of ${total} samples`);
  for (const [key, n] of top) console.log(`  ${(100 * n / total).toFixed(1).padStart(5)}%  ${key}`);
}

async function measure(url, run) {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  try {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', e => errors.push(e.message));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: THROTTLE });
    const args = ['run', '--seed', '1', '--bot', 'kite', '--invulnerable', '--mode', run.mode, '--duration', String(AT + SECONDS + 60)];
    await page.goto(`${url}?args=${args.join(',')}`);
    // -1 until the game is up (the module still loading).
    const gameTime = () => page.evaluate(() => {
      try { return Module.ccall('hexfall_game_time', 'number', [], []); } catch (e) { return -1; }
    });
    const start = Date.now();
    // Throttled, the game may fall behind the clock: wait for its own second, with a limit.
    while ((await gameTime()) < AT) {
      if (errors.length) throw new Error(`${run.name}: ${errors.join('; ')}`);
      if (Date.now() - start > (AT * 4 + 120) * 1000) throw new Error(`${run.name}: game second ${AT} not reached (at ${await gameTime()})`);
      await page.waitForTimeout(1000);
    }
    const wallAtStart = Date.now(), gameAtStart = await gameTime();
    await page.evaluate(() => {
      window.frameTimes = [];
      Module.hexfallWork = [];
      let last = performance.now();
      const step = now => { window.frameTimes.push(now - last); last = now; requestAnimationFrame(step); };
      requestAnimationFrame(step);
    });
    if (PROFILE) {
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 500 });
      await cdp.send('Profiler.start');
    }
    await page.waitForTimeout(SECONDS * 1000);
    if (PROFILE) {
      const { profile } = await cdp.send('Profiler.stop');
      fs.mkdirSync(PROFILE, { recursive: true });
      fs.writeFileSync(path.join(PROFILE, `${run.name}-${AT}s.cpuprofile`), JSON.stringify(profile));
      printOwnTimes(run.name, profile);
    }
    const [frames, work] = await page.evaluate(() => [window.frameTimes, Module.hexfallWork || []]);
    const gameRate = ((await gameTime()) - gameAtStart) / ((Date.now() - wallAtStart) / 1000);
    if (SHOTS) {
      fs.mkdirSync(SHOTS, { recursive: true });
      await page.screenshot({ path: path.join(SHOTS, `${run.name}-${AT}s.png`) });
    }
    const f = stats(frames.slice(1)), w = stats(work);
    const fps = f.median > 0 ? 1000 / f.median : 0;
    return { run, fps, f, w, gameRate, at: gameAtStart };
  } finally {
    await browser.close();
  }
}

(async () => {
  const server = await serve(SITE, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  let failed = 0;
  try {
    const results = await Promise.all(RUNS.map(run => measure(url, run)));
    for (const r of results) {
      const ok = r.fps >= r.run.minFps;
      if (!ok) ++failed;
      console.log(`${r.run.name} at game second ${r.at.toFixed(0)}, CPU ${THROTTLE}x slower: ${r.fps.toFixed(1)} fps ` +
        `(frame median ${r.f.median.toFixed(1)} ms, p90 ${r.f.p90.toFixed(1)}, longest ${r.f.max.toFixed(1)}, ${r.f.count} frames); ` +
        `the game's part: median ${r.w.median.toFixed(2)} ms, p90 ${r.w.p90.toFixed(2)}; ` +
        `game seconds per second ${r.gameRate.toFixed(2)}; target ${r.run.minFps} fps: ${ok ? 'met' : 'MISSED'}`);
    }
  } catch (e) {
    console.log(`perf: ${e.message}`);
    failed = 1;
  } finally {
    server.close();
  }
  process.exit(failed ? 1 : 0);
})();
