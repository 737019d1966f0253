import { describe, expect, it } from 'vitest';
import { SOURCE_HTML_POLICY, sanitizeSourceHtml, sanitizeSourceHtmlInSteps } from './sanitizeSourceHtml';

const PNG_DATA = 'data:image/png;base64,iVBORw0KGgo=';
const FIXED_HEAD = `<meta charset="utf-8">\n<meta http-equiv="Content-Security-Policy" content="${SOURCE_HTML_POLICY}">\n<meta name="viewport" content="width=device-width, initial-scale=1">\n`;

function bodyOf(html: string): HTMLElement {
  return new DOMParser().parseFromString(sanitizeSourceHtml(html), 'text/html').body;
}

describe('sanitizeSourceHtml', () => {
  it('keeps inline scripts, inline images and link texts, and drops what loads or acts from elsewhere', () => {
    const body = bodyOf(
      `<p>Total</p><script src="https://cdn.example/app.js"></script><script>window.total = 3;</script>` +
        `<button onclick="steal()">Go</button><a href="https://elsewhere.example/page" target="_blank" ping="https://t.example">Next page</a>` +
        `<img src="${PNG_DATA}" alt="chart">`,
    );
    expect([...body.querySelectorAll('script')].map((script) => script.textContent)).toEqual(['window.total = 3;']);
    expect(body.querySelector('button')?.hasAttribute('onclick')).toBe(false);
    const link = body.querySelector('a');
    expect(link?.textContent).toBe('Next page');
    expect(link?.attributes).toHaveLength(0);
    expect(body.querySelector('img')?.getAttribute('src')).toBe(PNG_DATA);
  });

  it.each([
    { name: 'an image from the web', html: '<img src="https://x.example/a.png">', kept: false },
    { name: 'an SVG data image', html: '<img src="data:image/svg+xml;base64,PHN2Zz4=">', kept: false },
    { name: 'an upper-case WEBP data image with blanks around it', html: '<img src="  DATA:IMAGE/WEBP;BASE64,UklGRg==  ">', kept: true },
    { name: 'a data PNG on an element other than an image', html: `<video src="${PNG_DATA}"></video>`, kept: false },
  ])('$name keeps its source: $kept', ({ html, kept }) => {
    expect(bodyOf(html).firstElementChild?.hasAttribute('src')).toBe(kept);
  });

  it('keeps links within the page, and drops form targets, frames, objects, templates and noscript', () => {
    const body = bodyOf(
      '<a href=" #totals">Totals</a><svg><use xlink:href="#icon"></use><use xlink:href="https://x.example/i.svg#a"></use></svg>' +
        '<form action="https://x.example"><button formaction="https://y.example">Send</button></form>' +
        '<iframe src="https://x.example"></iframe><object data="x"></object><embed src="x"><template><p>t</p></template><noscript>n</noscript>',
    );
    expect(body.querySelector('a')?.getAttribute('href')).toBe(' #totals');
    expect([...body.querySelectorAll('use')].map((use) => use.getAttribute('xlink:href'))).toEqual(['#icon', null]);
    expect(body.querySelector('form')?.hasAttribute('action')).toBe(false);
    expect(body.querySelector('button')?.hasAttribute('formaction')).toBe(false);
    expect(body.querySelectorAll('iframe, object, embed, template, noscript')).toHaveLength(0);
  });

  it("writes the fixed head before the page's own, without its meta, base and link elements", () => {
    const html = sanitizeSourceHtml(
      '<html lang="pt-BR"><head><meta http-equiv="refresh" content="0;url=https://x.example"><base href="https://x.example/"><link rel="stylesheet" href="https://x.example/s.css"><style>p{color:red}</style><title>Budget</title></head><body><p>Hi</p></body></html>',
    );
    expect(html).toBe(`<!doctype html><html lang="pt-BR"><head>\n${FIXED_HEAD}<style>p{color:red}</style><title>Budget</title></head><body><p>Hi</p></body></html>`);
  });

  it.each([
    { lang: 'en" onload="x', shown: 'enonloadx' },
    { lang: '__', shown: 'en' },
    { lang: null, shown: 'en' },
  ])('writes the language $lang as $shown', ({ lang, shown }) => {
    const html = lang === null ? 'plain text' : `<html lang='${lang}'><body>plain text</body></html>`;
    expect(sanitizeSourceHtml(html)).toBe(`<!doctype html><html lang="${shown}"><head>\n${FIXED_HEAD}</head><body>plain text</body></html>`);
  });
});

describe('sanitizeSourceHtmlInSteps', () => {
  it('strips a long page in parts to the same document as at once, parts ending inside tags and words', async () => {
    const section = (index: number) =>
      `<section id="s${String(index)}"><h2 onclick="go()">Account ${String(index)}</h2><a href="https://x.example/${String(index)}" target="_blank">more</a>` +
      `<img src="${PNG_DATA}"><script src="https://cdn.example/${String(index)}.js"></script><p>Net &amp; gross</p></section>\n`;
    const html = `<!doctype html><html lang="de"><head><title>Ledger</title><link rel="stylesheet" href="https://x.example/a.css"></head><body>${Array.from({ length: 700 }, (_, index) => section(index)).join('')}<script>window.ready = 1 < 2;</script></body></html>`;
    expect(html.length).toBeGreaterThan(100_000);
    expect(await sanitizeSourceHtmlInSteps(html, new AbortController().signal)).toBe(sanitizeSourceHtml(html));
  });

  it('gives a page made of frames an empty body, at once and in parts', async () => {
    const html = '<html><head><title>Frames</title></head><frameset cols="50%,50%"><frame src="https://x.example/a"><frame src="https://x.example/b"></frameset></html>';
    const expected = `<!doctype html><html lang="en"><head>\n${FIXED_HEAD}<title>Frames</title></head><body></body></html>`;
    expect(sanitizeSourceHtml(html)).toBe(expected);
    expect(await sanitizeSourceHtmlInSteps(html, new AbortController().signal)).toBe(expected);
  });
});
