import { describe, expect, it } from 'vitest';
import { PLAN_HTML_POLICY, cleanPlanHtml, cleanPlanHtmlInSteps, sanitizePlanHtml } from './sanitizePlanHtml';

/** The sanitised document, parsed again as the preview frame will. */
function loaded(html: string): Document {
  return new DOMParser().parseFromString(sanitizePlanHtml(html), 'text/html');
}

function attributesOf(document: Document): string[] {
  return Array.from(document.querySelectorAll('*')).flatMap((element) => Array.from(element.attributes, (attribute) => attribute.name.toLowerCase()));
}

describe('sanitizePlanHtml', () => {
  it.each([
    ['a script element', '<p>Kept</p><script>parent.alert(1)</script>', 'script'],
    ['a noscript element', '<p>Kept</p><noscript><img src="x"></noscript>', 'noscript'],
    ['a refresh meta in the head', '<head><meta http-equiv="refresh" content="0;url=https://attacker.example"></head><p>Kept</p>', 'meta[http-equiv="refresh"]'],
    ['a base element', '<head><base href="https://attacker.example/"></head><p>Kept</p>', 'base'],
    ['a style sheet link', '<head><link rel="stylesheet" href="https://attacker.example/x.css"></head><p>Kept</p>', 'link'],
    ['a nested frame', '<p>Kept</p><iframe src="https://attacker.example"></iframe>', 'iframe'],
    ['an object and an embed', '<p>Kept</p><object data="x.swf"></object><embed src="x.swf">', 'object, embed'],
    ['a template', '<p>Kept</p><template><script>1</script></template>', 'template'],
    ['SVG animations that can set attributes', '<p>Kept</p><svg><a><animate attributeName="href" to="javascript:1"/><set attributeName="href" to="x"/><animateMotion/><animateTransform/></a></svg>', 'animate, set, animateMotion, animateTransform'],
  ])('removes %s and keeps the text around it', (_name, html, selector) => {
    const document = loaded(html);
    expect(document.querySelectorAll(selector)).toHaveLength(0);
    expect(document.body.textContent).toContain('Kept');
  });

  it.each([
    ['event handlers in any case', '<p onclick="x()" ONMOUSEOVER="y()" style="color: red">Kept</p>', ['onclick', 'onmouseover']],
    ['external images and their source sets', '<img src="https://tracker.example/p.png" srcset="a.png 2x" alt="chart">', ['src', 'srcset']],
    ['links that navigate, open windows or ping', '<a href="https://attacker.example" target="_blank" ping="https://t.example">Link</a>', ['href', 'target', 'ping']],
    ['script links', '<a href="javascript:alert(1)">Link</a><svg><a xlink:href="javascript:1"><text>t</text></a></svg>', ['href', 'xlink:href']],
    ['form submissions', '<form action="https://attacker.example"><button formaction="https://attacker.example">Send</button></form>', ['action', 'formaction']],
    ['handlers on the body element itself', '<body onload="x()"><p>Kept</p></body>', ['onload']],
  ])('removes %s', (_name, html, removed) => {
    const names = attributesOf(loaded(html));
    for (const name of removed) expect(names).not.toContain(name);
  });

  it('keeps in-page links, inline styles, text and SVG drawing', () => {
    const document = loaded(
      '<nav><a href="#step-2">Go to step 2</a></nav><section id="step-2" style="color: rgb(1, 2, 3)">Step 2</section>' +
        '<svg viewBox="0 0 10 10"><use xlink:href="#dot"/><circle id="dot" r="2"/></svg>',
    );
    expect(document.querySelector('a')?.getAttribute('href')).toBe('#step-2');
    expect(document.querySelector('use')?.getAttribute('xlink:href')).toBe('#dot');
    expect(document.getElementById('step-2')?.getAttribute('style')).toBe('color: rgb(1, 2, 3)');
    expect(document.querySelector('circle')).not.toBeNull();
    expect(document.body.textContent).toContain('Go to step 2');
  });

  it('builds a complete document with its own policy, charset, viewport and base style before the plan head', () => {
    const html = sanitizePlanHtml('<head><title>Close</title><style>h1 { color: teal }</style></head><h1>Close</h1>');
    expect(html.startsWith('<!doctype html><html lang="en"><head><meta charset="utf-8">')).toBe(true);
    const document = new DOMParser().parseFromString(html, 'text/html');
    const metas = Array.from(document.head.querySelectorAll('meta'));
    expect(metas.map((meta) => meta.getAttribute('http-equiv') ?? meta.getAttribute('name') ?? 'charset')).toEqual([
      'charset',
      'Content-Security-Policy',
      'viewport',
    ]);
    expect(metas[1]?.getAttribute('content')).toBe(PLAN_HTML_POLICY);
    expect(metas[2]?.getAttribute('content')).toBe('width=device-width, initial-scale=1');
    const styles = Array.from(document.head.querySelectorAll('style'), (style) => style.textContent);
    expect(styles).toHaveLength(2);
    expect(styles[0]).toContain('color-scheme: light');
    expect(styles[0]).toContain('background: #fafafa');
    expect(styles[1]).toBe('h1 { color: teal }');
    expect(document.title).toBe('Close');
  });

  it.each([
    ['a plain language', '<html lang="es-MX"><body>x</body></html>', 'es-MX'],
    ['a language that tries to break out of the attribute', '<html lang=\'en" onload="x\'><body>x</body></html>', 'enonloadx'],
    ['no language', '<p>x</p>', 'en'],
    ['a language of symbols only', '<html lang="!!"><body>x</body></html>', 'en'],
  ])('keeps only letters, digits and "-" of %s', (_name, html, lang) => {
    expect(loaded(html).documentElement.getAttribute('lang')).toBe(lang);
    expect(attributesOf(loaded(html)).filter((name) => name.startsWith('on'))).toEqual([]);
  });

  it('leaves no script when the cleaned markup would parse into a different tree', () => {
    // Inside SVG the style element's text is ordinary markup once serialised and parsed again.
    const document = loaded('<svg><style>&lt;/style&gt;&lt;img src=x onerror=alert(1)&gt;&lt;script&gt;alert(2)&lt;/script&gt;</style></svg>');
    expect(document.querySelectorAll('script')).toHaveLength(0);
    expect(attributesOf(document)).not.toContain('onerror');
    expect(attributesOf(document)).not.toContain('src');
  });

  it('follows the dark theme: light ink on a dark background', () => {
    const document = new DOMParser().parseFromString(sanitizePlanHtml('<h1>Close</h1>', 'dark'), 'text/html');
    const base = document.head.querySelector('style')?.textContent ?? '';
    expect(base).toContain('color-scheme: dark');
    expect(base).toContain('html { color: #e5e7eb; background: #111318; }');
    expect(base).not.toContain('color-scheme: light');
  });
});

describe('cleanPlanHtmlInSteps', () => {
  const section = (index: number) =>
    `<section id="s${String(index)}" onclick="go()"><h2>Account ${String(index)}</h2><a href="https://x.example/${String(index)}" target="_blank">more</a>` +
    `<a href="#s0">top</a><script>parent.alert(${String(index)})</script><svg><style>p{}</style><set attributeName="href" to="x"/></svg><p>Net &amp; gross</p></section>\n`;

  const longArtifact = `<!doctype html><html lang="de"><head><title>Ledger</title><base href="https://x.example/"></head><body onload="x()">${Array.from({ length: 200 }, (_, index) => section(index)).join('')}</body></html>`;

  it.each([
    { name: 'a long artifact, parts ending inside tags and words', html: longArtifact },
    { name: 'a frame set', html: '<html><head><title>Frames</title></head><frameset cols="50%,50%" onload="x()"><frame src="https://x.example/a"><frame src="https://x.example/b"></frameset></html>' },
    { name: 'markup that never holds still', html: '<svg></p><style><a id="</style><img src=x onerror=alert(1)>">' },
  ])('cleans $name to the same parts as at once', async ({ html }) => {
    expect(await cleanPlanHtmlInSteps(html, new AbortController().signal)).toEqual(cleanPlanHtml(html));
  });

  it("stops with the signal's reason once aborted", async () => {
    const aborted = new AbortController();
    const cleaning = cleanPlanHtmlInSteps(longArtifact, aborted.signal);
    aborted.abort(new Error('closed'));
    await expect(cleaning).rejects.toThrow('closed');
  });
});
