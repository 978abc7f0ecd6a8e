// SPDX-License-Identifier: GPL-2.0-or-later
// The page in headless Chromium: it loads with no error in its console, the intro plays (its frames
// change) and is silent before any key; Escape gives the menu (the Linux build's picture, when one
// is given) and starts the music; the keys move the menu's highlight, Enter starts a game, a hard
// drop changes the picture, a game played to its end keeps its score and comes back to the menu; the
// game's full-screen key and back leave the whole picture in the canvas each time; a
// reload keeps the best scores and a changed setting, and a damaged table is set aside. Each step waits for its effect
// in the game's log. Then the figures of the load.
//   node page_test.js URL SITE_DIR [LINUX_MENU.png [NATIVE_CPU_MS_PER_S SECONDS]]
//   (puppeteer-core and pngjs on NODE_PATH)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const [url, siteDir, linuxMenu, nativeCpu, cpuSeconds] = process.argv.slice(2);
let pageCpu = null;  // the page's main-thread task time per second in a game, in ms
const { PNG } = require('pngjs');
const limitMs = 120000;  // any one effect on a loaded machine
let passed = 0;
let failed = 0;
function check(ok, text) {
  if (ok) { passed++; console.log('ok: ' + text); } else { failed++; console.log('FAILED: ' + text); }
}

// Before the page's own scripts: the canvas's pictures as they change, with the moment of the first
// one that is not black, and the samples SDL hands the browser, with their loudest. Reading the canvas
// back at every frame costs the page several times what the game does: it stops (`looking` false)
// while the page's CPU is measured.
function watchPage() {
  window.ombrixWatch = { firstFrameMs: null, frames: 0, lastPicture: '', peak: 0, contexts: [], looking: true };
  const Base = window.AudioContext;
  window.AudioContext = window.webkitAudioContext = class extends Base {
    constructor(...args) { super(...args); window.ombrixWatch.contexts.push(this); }
  };
  const setter = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess').set;
  Object.defineProperty(ScriptProcessorNode.prototype, 'onaudioprocess', {
    configurable: true,
    set(handler) {
      setter.call(this, (event) => {
        handler(event);
        for (let c = 0; c < event.outputBuffer.numberOfChannels; c++) {
          for (const v of event.outputBuffer.getChannelData(c)) window.ombrixWatch.peak = Math.max(window.ombrixWatch.peak, Math.abs(v));
        }
      });
    },
  });
  function look() {
    const canvas = document.getElementById('canvas');
    if (window.ombrixWatch.looking && canvas && canvas.getContext) {
      const context = canvas.getContext('2d');
      if (context) {
        const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
        let lit = false;
        for (let i = 0; i < pixels.length && !lit; i += 4) lit = pixels[i] | pixels[i + 1] | pixels[i + 2];
        if (lit) {
          if (window.ombrixWatch.firstFrameMs === null) window.ombrixWatch.firstFrameMs = performance.now();
          const picture = canvas.toDataURL();
          if (picture !== window.ombrixWatch.lastPicture) { window.ombrixWatch.frames++; window.ombrixWatch.lastPicture = picture; }
        }
      }
    }
    requestAnimationFrame(look);
  }
  requestAnimationFrame(look);
}

const logFile = '/player/ombrix/vexlin.log';
const scoresFile = '/player/ombrix/scores.txt';
const gameSettings = '/game/vexlin.cfg';
const playerSettings = '/player/ombrix/vexlin.cfg';
const lines = {
  menu: 'Finished decoding pcx file : menu02.pcx',
  game: 'All Game fields set up and ready for use..',
  level: '****** Changing level to level 1',
  gameOver: 'Loaded sound : data\\data009.pxd',
  move: 'Playing sample nr 1',
  hardDrop: 'Playing sample nr 4',
  setAside: 'Best scores file damaged or foreign - set aside as ' + scoresFile + '.bad',
};

// How many lines of the game's log are exactly `text`.
function countLines(page, text) {
  return page.evaluate((file, wanted) => {
    try {
      return FS.readFile(file, { encoding: 'utf8' }).split(/\r?\n/).filter((l) => l === wanted).length;
    } catch (e) {
      return 0;
    }
  }, logFile, text);
}
async function waitForLine(page, text, wanted) {
  const start = Date.now();
  while ((await countLines(page, text)) < wanted) {
    if (Date.now() - start > limitMs) throw new Error(`timed out waiting for "${text}" (x${wanted})`);
    await new Promise((r) => setTimeout(r, 50));
  }
}
// A press as a player makes it, 80 ms down, whose effect is one more line `text` in the log.
async function pressFor(page, key, text) {
  const before = await countLines(page, text);
  await page.keyboard.down(key);
  await new Promise((r) => setTimeout(r, 80));
  await page.keyboard.up(key);
  await waitForLine(page, text, before + 1);
}
// The canvas's own pixels (RGBA, unscaled).
function picture(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
    return { w: c.width, h: c.height, data: btoa(s) };
  }).then((p) => ({ w: p.w, h: p.h, data: Buffer.from(p.data, 'base64') }));
}
// The picture once two looks a moment apart agree.
async function settledPicture(page) {
  const start = Date.now();
  let last = await picture(page);
  for (;;) {
    await new Promise((r) => setTimeout(r, 250));
    const now = await picture(page);
    if (now.data.equals(last.data)) return now;
    if (Date.now() - start > limitMs) throw new Error('the picture never settled');
    last = now;
  }
}
// Pixels whose colour differs (alpha left out).
function differing(a, b) {
  if (a.w !== b.w || a.h !== b.h) return Infinity;
  let n = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) n++;
  }
  return n;
}
function readFileInPage(page, file) {
  return page.evaluate((f) => { try { return FS.readFile(f, { encoding: 'utf8' }); } catch (e) { return null; } }, file);
}
// Writes the player's folder to the browser's storage and waits until it is kept.
async function keepNow(page) {
  const kept = await page.evaluate(() => Module.ombrixKept);
  await page.evaluate(() => Module.ombrixKeepPlayerFiles());
  await waitFor(page, `Module.ombrixKept > ${kept}`, 'the player\'s files kept');
}
// From the menu: a game, its first level's alert cut short, one hard drop, Escape, the game-over picture ended by Space, and the menu
// again (after the best scores' screen when the score is kept).
async function playOneGame(page) {
  await pressFor(page, 'Enter', lines.game);
  await pressFor(page, 'Space', lines.level);  // cuts the level's alert short
  if (pageCpu === null && cpuSeconds) {
    // Chromium's own count of the time its tasks took, over the same time of play as the native one,
    // with the test's own watching stopped; the game must be seen playing (its picture changes).
    const session = await page.target().createCDPSession();
    await session.send('Performance.enable');
    const taskTime = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const first = await picture(page);
    await page.evaluate(() => { window.ombrixWatch.looking = false; });
    const start = await taskTime();
    await new Promise((r) => setTimeout(r, Number(cpuSeconds) * 1000));
    pageCpu = ((await taskTime()) - start) * 1000 / Number(cpuSeconds);
    await page.evaluate(() => { window.ombrixWatch.looking = true; });
    const played = differing(first, await picture(page));
    check(played > 0, `the game plays while its CPU is measured (${played} pixels changed)`);
  }
  const before = await settledPicture(page);
  await pressFor(page, 'Space', lines.hardDrop);
  const after = await settledPicture(page);
  await pressFor(page, 'Escape', lines.gameOver);
  const menus = await countLines(page, lines.menu);
  await page.keyboard.press('Space');
  await waitForLine(page, lines.menu, menus + 1);
  return differing(before, after);
}

async function waitFor(page, test, what) {
  const start = Date.now();
  for (;;) {
    if (await page.evaluate(test)) return true;
    if (Date.now() - start > limitMs) { check(false, 'timed out waiting for ' + what); return false; }
    await new Promise((r) => setTimeout(r, 50));
  }
}

function gzipSize(dir) {
  let total = 0;
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    total += entry.isDirectory() ? gzipSize(file) : zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
  }
  return total;
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true,
    // A player's browser: sound only after a key or click on the page.
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--autoplay-policy=document-user-activation-required'],
  });
  const errors = [];
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 800 });
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(e.message));
    await page.evaluateOnNewDocument(watchPage);
    await page.goto(url, { waitUntil: 'load' });

    if (await waitFor(page, () => window.ombrixWatch.frames >= 3, 'three different intro pictures')) {
      check(true, 'the intro plays: its pictures change');
    }
    const before = await page.evaluate(() => ({
      states: window.ombrixWatch.contexts.map((c) => c.state), peak: window.ombrixWatch.peak,
    }));
    // Headless Chromium lets the context run without a gesture; what the player hears is what counts.
    check(before.states.length > 0 && before.peak === 0,
      `before any key the sound waits, silent (audio contexts: ${before.states.join(", ") || "none"}, loudest sample ${before.peak})`);
    check(errors.length === 0, 'no error in the console' + (errors.length ? ': ' + errors.join(' | ') : ''));

    const firstFrameMs = await page.evaluate(() => window.ombrixWatch.firstFrameMs);

    await page.mouse.move(900, 790);  // the pointer off the canvas: the game draws none
    await pressFor(page, 'Escape', lines.menu);
    check(true, 'Escape gives the menu');
    const menu = await settledPicture(page);
    if (linuxMenu) {
      const png = PNG.sync.read(fs.readFileSync(linuxMenu));
      const n = differing(menu, { w: png.width, h: png.height, data: png.data });
      check(n === 0, `the menu (${menu.w}x${menu.h}) is the Linux build's picture pixel for pixel (${n} pixels differ)`);
    }
    if (await waitFor(page, () => window.ombrixWatch.contexts.some((c) => c.state === 'running') && window.ombrixWatch.peak > 0.01,
      'the menu music')) check(true, 'after the first key the audio runs and the menu music is heard');

    await pressFor(page, 'ArrowDown', lines.move);
    const moved = await settledPicture(page);
    await pressFor(page, 'ArrowUp', lines.move);
    const back = await settledPicture(page);
    const away = differing(menu, moved), home = differing(menu, back);
    // The menu moves a little of itself meanwhile: back home is far nearer the menu than one step away.
    check(away > 0 && home * 10 < away, `Down moves the highlight (${away} pixels) and Up moves it back (${home} differ)`);

    // The game's own full-screen key, and again: each time the canvas is sized anew, which blanks it
    // even where the size stays, and it must show the whole picture again, no pixel left blank.
    for (const [step, full] of [['in full screen', true], ['back from full screen', false]]) {
      await page.keyboard.down('F11');
      await new Promise((r) => setTimeout(r, 80));
      await page.keyboard.up('F11');
      await waitFor(page, `(document.fullscreenElement !== null) === ${full} && (document.getElementById('canvas').width !== 640) === ${full}`, step);
      const shown = await settledPicture(page);
      let blank = 0;
      for (let i = 3; i < shown.data.length; i += 4) if (shown.data[i] !== 255) blank++;
      check(blank === 0, `${step} the canvas shows the whole picture (${shown.w}x${shown.h}, ${blank} pixels blank)`);
    }

    const changed = await playOneGame(page);
    check(changed > 0, `a hard drop changes the picture (${changed} pixels)`);
    const scores = await readFileInPage(page, scoresFile);
    check(scores !== null, 'the game played to its end is in the best scores, and the menu is back');

    await keepNow(page);
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, () => typeof FS !== 'undefined' && window.ombrixWatch.frames >= 1, 'the intro after the reload');
    check((await readFileInPage(page, scoresFile)) === scores, 'after a reload the best scores are still there');

    await page.evaluate((f) => FS.writeFile(f, 'not a table of best scores\n'), scoresFile);
    await keepNow(page);
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, () => typeof FS !== 'undefined' && window.ombrixWatch.frames >= 1, 'the intro after the second reload');
    await pressFor(page, 'Escape', lines.menu);
    await playOneGame(page);
    check((await countLines(page, lines.setAside)) === 1 &&
      (await readFileInPage(page, scoresFile + '.bad')) === 'not a table of best scores\n',
      'a damaged stored table is set aside');

    // A setting the player changed (the level a game starts at), in the player's own settings file,
    // kept: after a reload a new game starts at that level.
    const settings = (await readFileInPage(page, gameSettings)).replace(/^level 1$/m, 'level 3');
    await page.evaluate((f, text) => FS.writeFile(f, text), playerSettings, settings);
    await keepNow(page);
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, () => typeof FS !== 'undefined' && window.ombrixWatch.frames >= 1, 'the intro after the third reload');
    await pressFor(page, 'Escape', lines.menu);
    await pressFor(page, 'Enter', lines.game);
    await pressFor(page, 'Space', '****** Changing level to level 3');
    check((await readFileInPage(page, playerSettings)) === settings, 'after a reload a changed setting is still there and used');
    check(errors.length === 0, 'still no error in the console' + (errors.length ? ': ' + errors.join(' | ') : ''));
    const siteBytes = gzipSize(siteDir);
    console.log('figures:');
    console.log(`| page load to the first intro frame (local server) | ${Math.round(firstFrameMs)} ms | goal 1000 ms |`);
    console.log(`| the site, gzipped | ${(siteBytes / 1e6).toFixed(2)} MB | goal 6 MB |`);
    if (pageCpu !== null && nativeCpu) {
      console.log(`| CPU in a game: the page's tasks / the native program | ${Math.round(pageCpu)} / ${nativeCpu} ms per s = ${(pageCpu / Number(nativeCpu)).toFixed(2)}x | goal 2x |`);
    }
  } finally {
    await browser.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})().catch((e) => { console.log('FAILED: ' + e.stack); process.exit(1); });
