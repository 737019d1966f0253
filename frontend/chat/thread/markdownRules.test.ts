import { describe, expect, it } from 'vitest';
import { seededRandom } from '../../testing/seededRandom';
import { cutMarkdownBlocks, isOpenFence, splitMarkdownBlocks, type MarkdownBlocks } from './markdownBlocks';
import { isOnDemandLoadFailure } from './markdownOnDemand';
import { allowedImageSource, classifyLink, markdownUrlTransform, parseCitationHref } from './markdownUrls';
import { advanceReveal, revealRate, startReveal, updateReveal, type RevealState } from './progressiveReveal';
import { citationChip, evidenceLocationText } from './SourceCitation';

const ORIGIN = 'https://app.quarlent.test';
const UPLOAD = '0f8FAD5B-D9CB-469F-A165-70867728950E';

describe('links of a reply', () => {
  it.each([
    { name: 'a citation with page 3 and an evidence id', href: `#source/${UPLOAD}/page/3/evidence/ev-1.a%7E`, expected: { kind: 'citation', citation: { uploadId: UPLOAD.toLowerCase(), page: 3, evidenceId: 'ev-1.a~' } } },
    { name: 'a citation with a trailing slash-less page only', href: `#source/${UPLOAD}/page/12`, expected: { kind: 'citation', citation: { uploadId: UPLOAD.toLowerCase(), page: 12 } } },
    { name: 'page 0 is no citation', href: `#source/${UPLOAD}/page/0`, expected: { kind: 'none' } },
    { name: 'an evidence id of ".." is no citation', href: `#source/${UPLOAD}/page/3/evidence/..`, expected: { kind: 'none' } },
    { name: 'an encoded ".." is no citation either', href: `#source/${UPLOAD}/page/3/evidence/%2E%2E`, expected: { kind: 'none' } },
    { name: 'an evidence id that does not decode', href: `#source/${UPLOAD}/page/3/evidence/%E0%A4%A`, expected: { kind: 'none' } },
    { name: 'a protocol-relative address opens outside', href: '//elsewhere.test/x', expected: { kind: 'external', href: '//elsewhere.test/x' } },
    { name: 'a backslash address counts as protocol-relative', href: ' \\\\elsewhere.test\\x ', expected: { kind: 'external', href: '//elsewhere.test/x' } },
    { name: 'mail opens outside', href: 'mailto:ops@quarlent.test', expected: { kind: 'external', href: 'mailto:ops@quarlent.test' } },
    { name: 'another origin opens outside', href: 'https://example.test/report', expected: { kind: 'external', href: 'https://example.test/report' } },
    { name: 'the page’s own origin opens in place', href: `${ORIGIN}/projects/1`, expected: { kind: 'internal', href: `${ORIGIN}/projects/1` } },
    { name: 'a relative path opens in place', href: 'projects/1', expected: { kind: 'internal', href: 'projects/1' } },
    { name: 'javascript: is no link', href: 'javascript:alert(1)', expected: { kind: 'none' } },
    { name: 'a scheme split by a tab is no link either', href: 'java\tscript:alert(1)', expected: { kind: 'none' } },
    { name: 'data: is no link', href: 'data:text/html,<script>alert(1)</script>', expected: { kind: 'none' } },
  ])('$name', ({ href, expected }) => {
    expect(classifyLink(href, ORIGIN)).toEqual(expected);
  });

  it('lets the renderer keep only relative addresses and the allowed schemes', () => {
    expect(markdownUrlTransform('javascript:alert(1)')).toBe('');
    expect(markdownUrlTransform('JaVaScRiPt:alert(1)')).toBe('');
    expect(markdownUrlTransform('vbscript:x')).toBe('');
    expect(markdownUrlTransform(`#source/${UPLOAD}/page/1`)).toBe(`#source/${UPLOAD}/page/1`);
    expect(markdownUrlTransform('https://example.test')).toBe('https://example.test');
  });

  it('reads the evidence id of a citation decoded', () => {
    expect(parseCitationHref(`#source/${UPLOAD}/page/3/evidence/a%25b`)?.evidenceId).toBe('a%b');
  });
});

describe('images of a reply', () => {
  it.each([
    { name: 'blob:', src: 'blob:https://app.quarlent.test/5d1c', expected: 'blob:https://app.quarlent.test/5d1c' },
    { name: 'the page’s origin', src: `${ORIGIN}/api/files/1`, expected: `${ORIGIN}/api/files/1` },
    { name: 'a relative path', src: 'charts/q1.png', expected: 'charts/q1.png' },
    { name: 'an absolute path', src: '/api/files/1/content', expected: '/api/files/1/content' },
    { name: 'another origin', src: 'https://tracker.test/pixel.gif', expected: null },
    { name: 'protocol-relative', src: '//tracker.test/pixel.gif', expected: null },
    { name: 'data:', src: 'data:image/png;base64,AAAA', expected: null },
    { name: 'empty', src: '  ', expected: null },
  ])('$name', ({ src, expected }) => {
    expect(allowedImageSource(src, ORIGIN)).toBe(expected);
  });
});

describe('the citation chip', () => {
  it.each([
    { linkText: 'p. 3', page: 3, expected: { text: 'p. 3', name: 'Source', label: 'Open source at page 3' } },
    { linkText: 'pp. 4-6', page: 4, expected: { text: 'pp. 4-6', name: 'Source', label: 'Open source at page 4' } },
    { linkText: 'Report, page 4', page: 4, expected: { text: 'Report · p. 4', name: 'Report', label: 'Open Report at page 4' } },
    { linkText: 'Ledger — p. 9', page: 9, expected: { text: 'Ledger · p. 9', name: 'Ledger', label: 'Open Ledger at page 9' } },
    { linkText: 'Annual summary', page: 2, expected: { text: 'Annual summary · p. 2', name: 'Annual summary', label: 'Open Annual summary at page 2' } },
    { linkText: '', page: 1, expected: { text: 'Source · p. 1', name: 'Source', label: 'Open Source at page 1' } },
  ])('"$linkText"', ({ linkText, page, expected }) => {
    expect(citationChip(linkText, page)).toEqual(expected);
  });

  it.each([
    [{ kind: 'page', page: 7 }, 'Page 7'],
    [{ kind: 'sheet', sheet: 'Q1', range: 'A1:C9' }, 'Q1 · A1:C9'],
    [{ kind: 'sheet', sheet: 'Q1' }, 'Q1'],
    [{ kind: 'text', section: 'Findings' }, 'Findings'],
    [{ kind: 'text' }, 'Page 3'],
    [{ kind: 'image' }, 'Image'],
    [undefined, 'Page 3'],
  ])('names the location %j as %s', (location, expected) => {
    expect(evidenceLocationText(location, 3)).toBe(expected);
  });
});

describe('the progressive reveal', () => {
  function run(state: RevealState, frames: number, seconds = 1 / 60): RevealState[] {
    const states: RevealState[] = [];
    let current = state;
    for (let frame = 0; frame < frames; frame += 1) {
      current = advanceReveal(current, seconds);
      states.push(current);
    }
    return states;
  }

  it('never shows part of a word while more text waits', () => {
    const text = 'The quarterly ledger balances after the adjustments were posted to the March accounts. '.repeat(4);
    const states = run(startReveal(text, true), 400);
    for (const state of states) {
      if (state.queue !== '') expect(state.shown === '' || /\s$/.test(state.shown)).toBe(true);
    }
    expect(states.at(-1)?.shown).toBe(text);
  });

  it('keeps the carry growing while a word is longer than the progress', () => {
    const state = advanceReveal(startReveal('Supercalifragilistic and more', true), 0.1);
    expect(state.shown).toBe('');
    expect(state.carry).toBeGreaterThan(4);
    const later = run(state, 6, 0.1).at(-1);
    expect(later?.shown).toBe('Supercalifragilistic and more');
  });

  it('moves the rate from 45 to 135 characters a second with the queue, and counts at most 0.1 s a frame', () => {
    expect(revealRate(0)).toBe(45);
    expect(revealRate(60)).toBe(90);
    expect(revealRate(120)).toBe(135);
    expect(revealRate(5000)).toBe(135);
    const long = startReveal('word '.repeat(200), true);
    expect(advanceReveal(long, 5).carry + advanceReveal(long, 5).shown.length).toBeCloseTo(13.5);
  });

  it('queues an extension and starts again from empty when the text does not extend', () => {
    let state = run(startReveal('Hello there ', true), 60).at(-1) ?? startReveal('', true);
    expect(state.shown).toBe('Hello there ');
    state = updateReveal(state, 'Hello there friend', true);
    expect(state.queue).toBe('friend');
    state = updateReveal(state, 'Goodbye', true);
    expect(state).toMatchObject({ shown: '', queue: 'Goodbye', carry: 0 });
  });

  it('shows a block that never streamed at once, also when its text changes', () => {
    const state = startReveal('Finished reply', false);
    expect(state.shown).toBe('Finished reply');
    expect(updateReveal(state, 'Another finished reply', false).shown).toBe('Another finished reply');
  });
});

describe('a part of the renderer that fails to load', () => {
  it.each([
    ['Failed to fetch dynamically imported module: https://app/x.js', true],
    ['error loading dynamically imported module', true],
    ['Importing a module script failed.', true],
    ['Cannot read properties of undefined', false],
  ])('%s: %s', (message, expected) => {
    expect(isOnDemandLoadFailure(new Error(message))).toBe(expected);
  });
});

describe('blocks of a reply', () => {
  it('cuts at blank lines outside fences and keeps a list item’s indented paragraph', () => {
    const text = ['# Title', '', 'First', '', '```ts', 'const a = 1;', '', 'const b = 2;', '```', '', '- item', '', '  more of the item', '', '$$', 'x', '', 'y', '$$'].join('\n');
    expect(splitMarkdownBlocks(text)).toEqual(['# Title', 'First', '```ts\nconst a = 1;\n\nconst b = 2;\n```', '- item\n\n  more of the item', '$$\nx\n\ny\n$$']);
  });

  it('cuts a growing text as it cuts the whole, keeping the finished blocks as they were', () => {
    // Texts of pieces that move the cut: blank lines, indented lines, fences opened and closed.
    const pieces = ['word ', 'line\n', '\n', '\n\n', '  indented', '```', '```ts\n', '~~~\n', '$$\n', '- item', '# Title', '|a|b|\n'];
    const random = seededRandom(7);
    for (let round = 0; round < 200; round += 1) {
      let text = '';
      let blocks: MarkdownBlocks | undefined;
      const seen: string[] = [];
      for (let step = 0; step < 40; step += 1) {
        const piece = pieces[random(pieces.length)] ?? '';
        // A delta may end anywhere, also inside a piece.
        text += random(4) === 0 ? piece.slice(0, random(piece.length + 1)) : piece;
        blocks = cutMarkdownBlocks(text, blocks);
        expect([...blocks.finished, blocks.open]).toEqual(splitMarkdownBlocks(text));
        // What was finished stays, as the same strings.
        seen.forEach((block, index) => expect(blocks?.finished[index]).toBe(block));
        seen.splice(0, seen.length, ...blocks.finished);
      }
    }
  });

  it.each([
    { name: 'a closed fence', written: '```mermaid\ngraph TD\n```', open: false },
    { name: 'a fence without its closing line', written: '```mermaid\ngraph TD\n  A --> B', open: true },
    { name: 'a closing fence still arriving', written: '```mermaid\ngraph TD\n``', open: true },
    { name: 'a shorter closing fence', written: '````mermaid\ngraph TD\n```', open: true },
    { name: 'a closing fence of the other character', written: '```mermaid\ngraph TD\n~~~', open: true },
    { name: 'a fence closed inside a quote', written: '```mermaid\n> graph TD\n> ```', open: false },
    { name: 'an indented block has no fence', written: '    code', open: false },
  ])('$name', ({ written, open }) => {
    expect(isOpenFence(written)).toBe(open);
  });
});
