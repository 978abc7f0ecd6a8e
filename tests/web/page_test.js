// SPDX-License-Identifier: GPL-2.0-or-later
// The page in headless Chromium: it loads with no error in its console, the intro plays (its frames
// change) and is silent before any key; and the figures of the load.
//   node page_test.js URL SITE_DIR   (puppeteer-core and pngjs on NODE_PATH)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const [url, siteDir] = process.argv.slice(2);
const limitMs = 120000;  // any one effect on a loaded machine
let passed = 0;
let failed = 0;
function check(ok, text) {
  if (ok) { passed++; console.log('ok: ' + text); } else { failed++; console.log('FAILED: ' + text); }
}

// Before the page's own scripts: the canvas's pictures as they change, with the moment of the first
// one that is not black, and the samples SDL hands the browser, with their loudest.
function watchPage() {
  window.ombrixWatch = { firstFrameMs: null, frames: 0, lastPicture: '', peak: 0, contexts: [] };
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
    if (canvas && canvas.getContext) {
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
    const siteBytes = gzipSize(siteDir);
    console.log('figures:');
    console.log(`| page load to the first intro frame (local server) | ${Math.round(firstFrameMs)} ms | goal 1000 ms |`);
    console.log(`| the site, gzipped | ${(siteBytes / 1e6).toFixed(2)} MB | goal 6 MB |`);
  } finally {
    await browser.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})().catch((e) => { console.log('FAILED: ' + e.stack); process.exit(1); });
