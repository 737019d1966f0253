import { describe, expect, it } from 'vitest';
import { artifactExportFileName, decodeCharacterReferences, htmlToMarkdown } from './artifactExport';

describe('artifactExportFileName', () => {
  it.each([
    ['Résumé: Q1 / Q2', 'html', 'Re-sume-Q1-Q2.html'],
    ['', 'md', 'artifact.md'],
    ['---', 'md', 'artifact.md'],
    ['report_v2.final', 'html', 'report_v2.final.html'],
    ['x'.repeat(100), 'md', `${'x'.repeat(80)}.md`],
  ])('%j as %s is %s', (title, extension, expected) => {
    expect(artifactExportFileName(title, extension)).toBe(expected);
  });
});

describe('htmlToMarkdown', () => {
  it.each([
    ['<p><a href="javascript:alert(1)">Go</a></p>', 'Go'],
    ['<p><a href="JavaScript:x">Go</a></p>', 'Go'],
    ['<p><a href=" https://example.com/a ">Go</a></p>', '[Go](https://example.com/a)'],
    ['<a href="https://example.com">Go</a>', 'Go'],
    ['<h2>Totals &amp; fees</h2>', '## Totals & fees'],
    ['<ul><li><b>One</b></li><li><em>Two</em></li></ul>', '- **One**\n- *Two*'],
    ['<p>a<br>b</p><div>c</div>', 'a\nb\n\nc'],
    ['<script>alert(1)</script><style>p{}</style><!-- hidden --><p>Shown</p>', 'Shown'],
    ['<p>  spaced   out  </p>', 'spaced out'],
    ['<table><tr><td>1</td><td>2</td></tr></table>', '12'],
  ])('%j', (html, expected) => {
    expect(htmlToMarkdown(html)).toBe(expected);
  });
});

describe('character references', () => {
  it.each([
    ['&lt;b&gt; &quot;x&quot; &apos;y&apos;', '<b> "x" \'y\''],
    ['a&nbsp;b', 'a\u00a0b'],
    ['&#65;&#x42;&#X43;', 'ABC'],
    ['&copy; &unknown;', '&copy; &unknown;'],
    ['&#1114112; &#x110000; &#xD800;', '&#1114112; &#x110000; &#xD800;'],
    ['&#99999999999999999999;', '&#99999999999999999999;'],
  ])('%j decodes to %j', (text, expected) => {
    expect(decodeCharacterReferences(text)).toBe(expected);
  });
});
