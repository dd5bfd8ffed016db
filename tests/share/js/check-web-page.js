// Opens a web page in Chromium at one width and reports, as JSON, how its chords sit: every
// chord's box must start at its syllable's left edge and stand above it, and nothing may be
// wider than the screen. With a screenshot path, a picture of the whole page is kept.
//   node check-web-page.js PAGE.html WIDTH light|dark [SCREENSHOT.png]
'use strict';
const path = require('path');
const { chromium } = require('playwright-core');

async function main() {
  const [page_, width, scheme, shot] = process.argv.slice(2);
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu'],
  });
  try {
    const context = await browser.newContext({
      viewport: { width: Number(width), height: 800 },
      colorScheme: scheme,
      javaScriptEnabled: true,
    });
    const page = await context.newPage();
    // The page must need nothing from the network.
    const requests = [];
    page.on('request', (r) => { if (!r.url().startsWith('file:')) requests.push(r.url()); });
    await page.goto('file://' + path.resolve(page_));
    const result = await page.evaluate(() => {
      const out = { chords: 0, misplaced: [], overflow: [], scripts: document.scripts.length };
      for (const ch of document.querySelectorAll('.ch')) {
        const c = ch.querySelector('.c').getBoundingClientRect();
        const y = ch.querySelector('.y').getBoundingClientRect();
        out.chords++;
        if (Math.abs(c.left - y.left) > 1 || c.bottom > y.top + 1)
          out.misplaced.push({ chord: ch.querySelector('.c').textContent, syllable: ch.querySelector('.y').textContent,
                               chordLeft: c.left, syllableLeft: y.left, chordBottom: c.bottom, syllableTop: y.top });
      }
      const limit = document.documentElement.clientWidth;
      if (document.documentElement.scrollWidth > limit)
        out.overflow.push({ element: 'page', width: document.documentElement.scrollWidth, limit });
      for (const e of document.querySelectorAll('body *')) {
        const r = e.getBoundingClientRect();
        // A block that scrolls by itself (tablature) may be wider inside.
        if (r.right > limit + 0.5 && !e.closest('pre'))
          out.overflow.push({ element: e.tagName + '.' + e.className, right: r.right, limit });
      }
      const style = getComputedStyle(document.body);
      out.background = style.backgroundColor;
      out.color = style.color;
      out.dark = matchMedia('(prefers-color-scheme: dark)').matches;
      out.diagrams = document.querySelectorAll('.diagrams svg').length;
      return out;
    });
    result.requests = requests;
    if (shot)
      await page.screenshot({ path: shot, fullPage: true });
    process.stdout.write(JSON.stringify(result) + '\n');
  } finally {
    await browser.close();
  }
}

main().catch((e) => { process.stderr.write(String(e && e.stack || e) + '\n'); process.exit(1); });
