// The web build in headless Chromium, in a phone's shape: a player's run with touch steering under a notch,
// the page's answers to bad addresses, the page as an installable app that plays offline, and the autopilot's
// levels 1 and 6 (the horde), whose level lines and per-frame hashes must equal the native headless run's.
//
//   node web/browser_test.mjs [--build build/web/app] [--native build/release/app/stick_squad] [--seed 1]
//
// Serves the build from 127.0.0.1, saves screenshots beside the build, fails on any console error, and prints
// the figures of the run (time to the first frame, frame work against native, the compressed download).
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { accessSync, constants, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, extname, join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const options = { build: 'build/web/app', native: 'build/release/app/stick_squad', seed: '1' };
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i].replace(/^--/, '');
  if (!(key in options) || i + 1 >= process.argv.length) {
    console.error(`unknown or incomplete option '${process.argv[i]}'; options: --build, --native, --seed`);
    process.exit(2);
  }
  options[key] = process.argv[i + 1];
}
const buildDir = resolve(options.build);

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

/// The browser: CHROMIUM names it, else the first chromium (or chromium-browser) on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const path = join(dir, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (Debian: apt-get install chromium), nor in $CHROMIUM');
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };
/// What the server does besides serving the build: `nextBuild` serves the worker of another build.
const serving = { nextBuild: false };
function serve(root) {
  const server = createServer((request, response) => {
    const path = join(root, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (!path.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const file = statSync(path).isDirectory() ? join(path, 'index.html') : path;
      let body = readFileSync(file);
      if (serving.nextBuild && file === join(root, 'sw.js'))
        body = body.toString().replace(/const CACHE = '([^']*)'/, "const CACHE = '$1-next'");
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

/// A phone: 390 x 844 CSS pixels at 3 device pixels each, touch, mobile viewport; `safeArea` (CSS pixels
/// at the top, bottom...) is a notch and rounded corners through Chromium's own emulation.
async function openPhonePage(browser, url, consoleLines, errors, safeArea) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                             isMobile: true, hasTouch: true });
  const page = await context.newPage();
  // The phone's motor, observed: every call the page makes, with its time.
  await page.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => {
      window.vibrations.push({ at: performance.now(), pattern });
      return true;
    };
  });
  if (safeArea) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: safeArea });
  }
  page.on('console', (m) => {
    consoleLines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url);
  return { context, page };
}

const status = (page) => page.evaluate(() => window.gameStatus || null);
async function waitFor(page, predicate, seconds, what) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const s = await status(page);
    if (s && predicate(s)) return s;
    if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s (status ${JSON.stringify(s)})`);
    await page.waitForTimeout(100);
  }
}

/// Whether a rectangle of the game (pixels, y up) lies inside the safe area it saw.
function insideSafeArea(layout, [x, y, w, h]) {
  const [sw, sh] = layout.screen, [left, right, bottom, top] = layout.safe;
  return x >= left - 0.5 && x + w <= sw - right + 0.5 && y >= bottom - 0.5 && y + h <= sh - top + 0.5;
}

async function playerRun(browser, base) {
  const lines = [], errors = [];
  // A phone with a notch at the top and a home bar at the bottom.
  const notch = { top: 47, bottom: 34 };
  const { context, page } = await openPhonePage(browser, `${base}/?seed=${options.seed}`, lines, errors, notch);
  try {
    const first = await waitFor(page, () => true, 60, 'the first frame');
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height, left: r.left };
    });
    check(canvas.height === Math.round(canvas.cssHeight * 3) && canvas.height > canvas.width,
          `the canvas is portrait at the device pixel ratio (${canvas.width}x${canvas.height} pixels for ` +
          `${canvas.cssWidth}x${canvas.cssHeight})`);
    check(first.state === 'waiting', `the level waits for a touch (${first.state})`);
    const start = await page.evaluate(() => window.gameLayout);
    const k = canvas.height / canvas.cssHeight;
    check(start.screen[1] === canvas.height && start.safe[3] === Math.round(notch.top * k) &&
          start.safe[2] === Math.round(notch.bottom * k),
          `the game sees the page's safe area in its pixels (${start.safe}) and the whole canvas as its screen`);
    // Laid out 28 units below the top of a 540 x 960 screen, the bar would be under the notch.
    const barTop = start.progress[1] + start.progress[3];
    check(insideSafeArea(start, start.progress) && canvas.height - barTop > notch.top * k,
          `the progress bar is below the notch (its top ${Math.round(canvas.height - barTop)} pixels from ` +
          `the screen's top, the notch ${Math.round(notch.top * k)})`);
    await page.screenshot({ path: join(buildDir, 'web-start.png') });
    const startSquad = first.squad;

    // A finger down in the lower middle starts the run; held, it sways left and right to steer.
    const touch = await context.newCDPSession(page);
    const x0 = canvas.left + canvas.cssWidth / 2, y = canvas.cssHeight * 0.8;
    const finger = (type, x) => touch.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    await finger('touchStart', x0);
    const running = await waitFor(page, (s) => s.state !== 'waiting', 10, 'the run starting');
    check(running.state === 'running', `a touch starts the run (${running.state})`);
    let s = running, step = 0, maxSquad = startSquad;
    while (!s.window && step < 1200) {
      const x = x0 + Math.sin(step / 12) * canvas.cssWidth * 0.3;
      await finger('touchMove', x);
      await page.waitForTimeout(50);
      s = await status(page);
      maxSquad = Math.max(maxSquad, s.squad);
      if (step === 60) await page.screenshot({ path: join(buildDir, 'web-running.png') });
      step++;
    }
    await finger('touchEnd', x0);
    check(maxSquad > startSquad, `figures were recruited (squad ${startSquad} -> at most ${maxSquad})`);
    const buzzes = await page.evaluate(() => window.vibrations);
    const gaps = buzzes.slice(1).map((b, i) => b.at - buzzes[i].at);
    check(buzzes.some((b) => b.pattern === 15) && gaps.every((g) => g >= 140),
          `the phone buzzed on a recruit, never twice within 0.15 s (${buzzes.length} buzzes: ` +
          `${[...new Set(buzzes.map((b) => JSON.stringify(b.pattern)))].join(', ')} ms)`);
    check(s.window === 'FinishUI' || s.window === 'FailUI', `a window opened at the end of level ${s.level}: ` +
          `'${s.window}'`);
    check(s.level === 1, `the run was level 1 (${s.level})`);
    await page.waitForTimeout(500);
    const end = await page.evaluate(() => window.gameLayout);
    check(end.buttons.length > 0 && end.buttons.every((b) => insideSafeArea(end, b)),
          `the ${s.window}'s ${end.buttons.length} buttons are inside the safe area ` +
          `(${end.buttons.map((b) => `[${b.map(Math.round)}]`).join(' ')})`);
    await page.screenshot({ path: join(buildDir, 'web-end.png') });
    const firstFrame = await page.evaluate(() => window.gamePage.firstFrameMs);
    console.log(`figure: first frame ${Math.round(firstFrame)} ms after the page began to load (the browser's ` +
                `first page)`);
  } finally {
    check(errors.length === 0, `no console errors in the player's run${errors.length ? ': ' + errors[0] : ''}`);
    await context.close();
  }
}

/// The first frame as a visitor sees it: a browser already running, nothing of the game in its caches; the
/// median of three fresh visits.
async function firstFrames(browser, base) {
  const times = [];
  for (let visit = 0; visit < 3; visit++) {
    const lines = [], errors = [];
    const { context, page } = await openPhonePage(browser, `${base}/?seed=${options.seed}`, lines, errors);
    try {
      await page.waitForFunction(() => window.gamePage && window.gamePage.firstFrameMs, null, { timeout: 60000 });
      times.push(await page.evaluate(() => window.gamePage.firstFrameMs));
    } finally {
      await context.close();
    }
  }
  const median = [...times].sort((a, b) => a - b)[1];
  console.log(`figure: first frame ${Math.round(median)} ms after the page began to load (median of 3 fresh ` +
              `visits: ${times.map(Math.round).join(', ')} ms)`);
}

/// The native run plays through SDL's silent driver, as tools/test.sh has it: left to choose, SDL first tries
/// the machine's sound card, and where there is none that costs level 1 about 0.1 s inside its frames.
function nativeRun(level, extra) {
  const out = execFileSync(options.native, ['--headless', '--level', String(level), '--levels', '1', '--seed',
                                            options.seed, ...extra],
                           { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], maxBuffer: 64 << 20,
                             env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  return out.split('\n');
}

/// The autopilot plays `level` headless in the page; its console lines.
async function autopilotRun(browser, base, level, hashes) {
  const lines = [], errors = [];
  const query = `?seed=${options.seed}&level=${level}&levels=1&headless=1${hashes ? '&hashes=1' : '&timing=1'}`;
  const { context, page } = await openPhonePage(browser, `${base}/${query}`, lines, errors);
  try {
    const end = Date.now() + 240000;
    while (!lines.some((l) => l.startsWith('run: ')) && Date.now() < end) await page.waitForTimeout(100);
    return { lines, errors };
  } finally {
    await context.close();
  }
}

const levelLine = (level, all) => all.find((l) => l.startsWith(`level ${level}:`)) || '(none)';

/// The autopilot's level in the page against the native headless run of the same seed: the level's line and
/// every frame's hash, then the frame work of both by the same counter.
async function compareLevel(browser, base, level) {
  const { lines, errors } = await autopilotRun(browser, base, level, true);
  check(errors.length === 0, `no console errors in the autopilot's level ${level}` +
        (errors.length ? ': ' + errors[0] : ''));
  const native = nativeRun(level, ['--hashes']);
  check(levelLine(level, lines) === levelLine(level, native),
        `the autopilot's level line equals the native one: ${levelLine(level, lines)}`);
  const hashes = (all) => all.filter((l) => /^frame \d+ hash /.test(l));
  const web = hashes(lines), nat = hashes(native);
  const differs = nat.findIndex((l, i) => web[i] !== l);
  check(web.length === nat.length && differs < 0,
        differs < 0 ? `the ${nat.length} frame hashes of level ${level} equal the native ones`
                    : `level ${level}'s frame hashes part at '${nat[differs]}' (browser: '${web[differs]}')`);
  // Figures, not checks: the steady time spent in frames, each side's median of three runs taken in turns,
  // so that a busy moment of a shared machine weighs on one run of one side, not on the figure.
  const work = (all) => Number((/^frame work: \d+ frames in ([\d.]+) ms/.exec(all.find((l) => l.startsWith(
    'frame work: ')) || '') || [])[1]);
  const browserMs = [], nativeMs = [];
  for (let run = 0; run < 3; run++) {
    browserMs.push(work((await autopilotRun(browser, base, level, false)).lines));
    nativeMs.push(work(nativeRun(level, ['--timing'])));
  }
  const median = (all) => [...all].sort((a, b) => a - b)[1];
  const runs = (all) => all.map((ms) => ms.toFixed(1)).join(', ');
  console.log(`figure: level ${level} frame work of ${nat.length} frames (median of 3), browser ` +
              `${median(browserMs).toFixed(1)} ms (${runs(browserMs)}); native headless ` +
              `${median(nativeMs).toFixed(1)} ms (${runs(nativeMs)}); ` +
              `${(median(browserMs) / median(nativeMs)).toFixed(2)}x`);
  return native;
}

/// Addresses with options the page cannot take say so on the page; a switch set to false is off.
async function addressRuns(browser, base) {
  const refused = [
    ['?seed=3&seed=4', "the page's address gives 'seed' more than once; give it once"],
    ['?levels=0', "the page's address: levels: expected how many levels to play, from 1, got '0'"],
  ];
  for (const [query, text] of refused) {
    const lines = [], errors = [];
    const { context, page } = await openPhonePage(browser, `${base}/${query}`, lines, errors);
    try {
      await page.waitForFunction(() => window.gamePage && window.gamePage.error, null, { timeout: 30000 });
      const shown = await page.evaluate(() => {
        const m = document.getElementById('message');
        return { text: m.textContent, visible: getComputedStyle(m).display !== 'none' && m.offsetHeight > 0 };
      });
      check(shown.visible && shown.text === text, `'${query}' says on the page: ${shown.text}`);
    } finally {
      await context.close();
    }
  }
  const lines = [], errors = [];
  const { context, page } = await openPhonePage(browser, `${base}/?headless=false&seed=${options.seed}`, lines,
                                                errors);
  try {
    const s = await waitFor(page, (x) => x.frame >= 30, 60, "'?headless=false' playing");
    await page.waitForTimeout(500);
    const later = await status(page);
    // Headless, the autopilot would have started the run and raced through frames.
    check(s.state === 'waiting' && later.state === 'waiting' && later.frame - s.frame < 120,
          `'?headless=false' plays drawn, waiting for a touch (frames ${s.frame} -> ${later.frame})`);
    check(errors.length === 0, `no console errors with '?headless=false'${errors.length ? ': ' + errors[0] : ''}`);
  } finally {
    await context.close();
  }
}

/// The page as an app: installable, its icons as the manifest says, a worker that keeps the build for
/// offline play and replaces it with the next one; then, with the network off, level 1 plays from there.
async function appRun(base, native) {
  // A profile of its own on disk: Chromium installs nothing from an incognito context, which newContext is.
  const profile = mkdtempSync(join(tmpdir(), 'stick-squad-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    ...launchOptions, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const errors = [];
  try {
    const page = context.pages()[0] || await context.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    await page.goto(`${base}/?seed=${options.seed}`);
    await waitFor(page, () => true, 60, 'the first frame');
    const worker = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      for (let i = 0; i < 200 && registration.active.state !== 'activated'; i++)
        await new Promise((r) => setTimeout(r, 50));
      return { state: registration.active.state, caches: await caches.keys() };
    });
    check(worker.state === 'activated' && worker.caches.length === 1,
          `the service worker is active, with its build's cache (${worker.state}, ${worker.caches})`);

    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, `Chromium finds the page installable` +
          (installabilityErrors.length ? `: ${JSON.stringify(installabilityErrors)}` : ''));
    const icons = await page.evaluate(async () => {
      const manifest = await (await fetch('manifest.webmanifest')).json();
      const found = [];
      for (const icon of manifest.icons) {
        const response = await fetch(icon.src);
        const bitmap = response.ok ? await createImageBitmap(await response.blob()) : null;
        found.push({ src: icon.src, sizes: icon.sizes, actual: bitmap ? `${bitmap.width}x${bitmap.height}` : 'none' });
      }
      return { manifest, found };
    });
    check(icons.manifest.display === 'fullscreen' && icons.manifest.orientation === 'portrait',
          `the manifest asks for ${icons.manifest.display}, ${icons.manifest.orientation}`);
    for (const icon of icons.found)
      check(icon.actual === icon.sizes, `the icon ${icon.src} is ${icon.actual} as stated (${icon.sizes})`);

    // A new build: its worker installs, takes over and drops the cache of the build before.
    serving.nextBuild = true;
    const replaced = await page.evaluate(async (before) => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      for (let i = 0; i < 200; i++) {
        const names = await caches.keys();
        if (names.length === 1 && names[0] !== before) return names;
        await new Promise((r) => setTimeout(r, 50));
      }
      return await caches.keys();
    }, worker.caches[0]);
    serving.nextBuild = false;
    check(replaced.length === 1 && replaced[0] === `${worker.caches[0]}-next`,
          `a new build's worker replaces the cache (${worker.caches[0]} -> ${replaced})`);

    // A second visit, on a train: the network is off and level 1 plays from the cache.
    await context.setOffline(true);
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(`${base}/?seed=${options.seed}&level=1&levels=1&headless=1`);
    const end = Date.now() + 120000;
    while (!lines.some((l) => l.startsWith('run: ')) && Date.now() < end) await page.waitForTimeout(100);
    check(levelLine(1, lines) === levelLine(1, native),
          `offline, level 1 plays from the cache: ${levelLine(1, lines)}`);
  } finally {
    check(errors.length === 0, `no console errors as an app${errors.length ? ': ' + errors[0] : ''}`);
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

const server = await serve(buildDir);
const base = `http://127.0.0.1:${server.address().port}`;
const launchOptions = {
  executablePath: findChromium(),
  headless: true,
  // WebGL 2 on the CPU; no background traffic to a network this machine may not have. Playwright gives the
  // browser a new empty profile.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
};
const browser = await chromium.launch(launchOptions);
try {
  await playerRun(browser, base);
  await firstFrames(browser, base);
  await addressRuns(browser, base);

  const native = await compareLevel(browser, base, 1);
  await appRun(base, native);
  await compareLevel(browser, base, 6); // the horde
  let raw = 0, packed = 0;
  for (const name of ['index.wasm', 'index.data', 'index.js', 'index.html']) {
    const body = readFileSync(join(buildDir, name));
    raw += body.length;
    packed += gzipSync(body, { level: 9 }).length;
  }
  console.log(`figure: download ${(raw / 1048576).toFixed(2)} MiB, ${(packed / 1048576).toFixed(2)} MiB with gzip`);
} catch (e) {
  check(false, e.message);
} finally {
  await browser.close();
  server.close();
}
console.log(`browser test: ${failures === 0 ? 'passed' : `${failures} failed`}; screenshots in ${buildDir}`);
process.exit(failures === 0 ? 0 : 1);
