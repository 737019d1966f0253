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
    ['<p><a href="java&#9;script:alert(1)">Go</a></p>', 'Go'],
    ['<p><a href="java\nscript:alert(1)">Go</a></p>', 'Go'],
    ['<p><a href="&#1;javascript:alert(1)">Go</a></p>', 'Go'],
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

  // References are decoded once, after the tags are gone: escaped markup is text, kept whole.
  it.each([
    ['<p>Use the &lt;table&gt; element</p>', 'Use the <table> element'],
    ['<ul><li>a &lt;b&gt; c</li></ul>', '- a <b> c'],
    ['<h2>x &amp;amp; y</h2>', '## x &amp; y'],
    ['<p>&amp;lt;b&amp;gt; <b>&lt;i&gt;</b></p>', '&lt;b&gt; **<i>**'],
    ['<p><a href="https://example.com/?a=1&amp;b=2">A &amp; B</a></p>', '[A & B](https://example.com/?a=1&b=2)'],
    ['<p><a href="https://example.com/?q=&amp;amp;">Q</a></p>', '[Q](https://example.com/?q=&amp;)'],
    ['<p><a href="&#106;avascript:alert(1)">Go</a></p>', 'Go'],
  ])('%j keeps its escaped text', (html, expected) => {
    expect(htmlToMarkdown(html)).toBe(expected);
  });

  // A paragraph or heading left open ends where the next block starts.
  it.each([
    ['<p>One\n<p>Two\n<p>Three', 'One\n\nTwo\n\nThree'],
    ['<h2>Title\n<p>Body', '## Title\n\nBody'],
    ['<p>Intro<ul><li>a</li></ul><p>End', 'Intro\n\n- a\n\nEnd'],
    ['<div class="card"><div>Title</div><p>Text <b>bold</b></p></div>', 'Title\n\nText **bold**'],
  ])('%j converts as if closed', (html, expected) => {
    expect(htmlToMarkdown(html)).toBe(expected);
  });

  it.each([
    ['lists', '<ul><li>One</li><li>Two</li></ul><ol><li>First</li><li>Second</li></ol>', '- One\n- Two\n\n- First\n- Second'],
    ['a nested list, indented', '<ul><li>Fruit<ul><li>Apple</li><li>Pear</li></ul></li><li>Bread</li></ul>', '- Fruit\n  - Apple\n  - Pear\n- Bread'],
    ['lists nested twice', '<ul><li>a<ul><li>b<ol><li>c</li></ol></li></ul></li></ul>', '- a\n  - b\n    - c'],
    ['text after a list, apart from its last item', '<ul><li>Last</li></ul>Then text', '- Last\n\nThen text'],
    ['an item the text ends in', '<ul><li>Open item', '- Open item'],
    ['a table, row by row', '<table><tr><th>Name</th><th>Total</th></tr><tr><td>A</td><td>1</td></tr></table>', 'NameTotal\n\nA1'],
    ['a code block, its indentation kept', '<pre><code>const a = 1;\n  if (a &lt; 2) {\n    run();\n  }</code></pre>', 'const a = 1;\n  if (a < 2) {\n    run();\n  }'],
    ['inline code', '<p>Run <code>npm test</code> now</p>', 'Run npm test now'],
    [
      'links of each quoting, and one without an address',
      `<p><a href="https://example.com/a?b=1&amp;c=2">Docs</a> <a href='/local'>local</a> <a href=https://example.com/x>bare</a> <a>none</a></p>`,
      '[Docs](https://example.com/a?b=1&c=2) [local](/local) [bare](https://example.com/x) none',
    ],
    ['a bold link', '<p><a href="https://example.com"><b>Bold link</b></a></p>', '[**Bold link**](https://example.com)'],
    ['an image, left out', '<p>Look: <img src="chart.png" alt="Chart"> here</p>', 'Look: here'],
    ['headings of each level', '<h1>One</h1><h3>Three</h3><h6>Six</h6>', '# One\n\n### Three\n\n###### Six'],
    ['emphasis of each tag', '<p><strong>S</strong> <b>B</b> <em>E</em> <i>I</i> <b><i>both</i></b> <b> padded </b>text</p>', '**S** **B** *E* *I* ***both*** **padded**text'],
    ['bold never closed, as text', '<p><b>never closed</p>', 'never closed'],
    ['tags in capitals', '<P CLASS="x">Upper <B>case</B></P>', 'Upper **case**'],
    ['a quotation', '<blockquote>Quoted <em>words</em></blockquote>', 'Quoted *words*'],
    ['line breaks of each form', '<p>line<br/>break<br />again<br class="x">end</p>', 'line\nbreak\nagain\nend'],
    ['references', '<p>&copy; &unknown; &#65; &#x1F600; &#1114112; &amp;lt;</p>', '&copy; &unknown; A \u{1F600} &#1114112; &lt;'],
    ['a "<" that starts no tag', '<p>1 < 2 and 3 > 2</p>', '1 < 2 and 3 > 2'],
    ['a script holding markup', '<script>if (a < b) document.write("<p>x</p>")</script><p>After</p>', 'After'],
    ['a comment holding markup', '<!-- a <p>hidden</p> --><p>Shown</p>', 'Shown'],
    ['spaces and tabs in a paragraph', '<p>tab\there  and   spaces \n next</p>', 'tab\there and spaces\n next'],
    ['emphasis outside a paragraph, as its text', 'Loose <b>text</b> outside blocks', 'Loose text outside blocks'],
  ])('converts %s', (_name, html, expected) => {
    expect(htmlToMarkdown(html)).toBe(expected);
  });

  it('converts a report section, its escaped text kept', () => {
    const section = [
      '<section><h2>Region 3 &amp; its accounts</h2>',
      '<p>Revenue grew by <strong>3%</strong> against the <em>previous quarter</em>; see the <a href="https://example.com/r/3">ledger</a> &#8212; all &lt;reconciled&gt;.</p>',
      '<ul><li>Entries moved.</li><li>Refunds <b>removed</b>.</li></ul>',
      '<table><tr><td>3</td><td>12.00&nbsp;USD</td></tr></table>',
      '<div>Prepared by finance.<br>In thousands.</div><!-- reviewed --></section>',
    ].join('\n');
    expect(htmlToMarkdown(section)).toBe(
      [
        '## Region 3 & its accounts',
        '',
        'Revenue grew by **3%** against the *previous quarter*; see the [ledger](https://example.com/r/3) \u2014 all <reconciled>.',
        '',
        '- Entries moved.',
        '- Refunds **removed**.',
        '',
        '312.00\u00a0USD',
        '',
        'Prepared by finance.\nIn thousands.',
      ].join('\n'),
    );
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
    ['&constructor; &toString; &__proto__;', '&constructor; &toString; &__proto__;'],
    ['&amp &#65 &#x; &#; &;', '&amp &#65 &#x; &#; &;'],
  ])('%j decodes to %j', (text, expected) => {
    expect(decodeCharacterReferences(text)).toBe(expected);
  });
});
