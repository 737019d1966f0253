import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { AnnotationBounds } from './annotationRecords';
import {
  ANNOTATION_MUTATION_OPTIONS,
  annotationElementBox,
  clippedElementBox,
  defaultAnnotationPick,
  isSignificantMutation,
  visibleElementText,
} from './annotationElements';
import { describeResourceElement, resourceTitle } from './resourceAnnotations';
import { annotationSnapshotVersion, annotationSurfaceKey } from './annotationSurfaces';
import type { AnnotationSurface } from './annotationRecords';

// jsdom lays nothing out: every element gets the box listed for it, else a small visible one.
const boxes = new Map<Element, AnnotationBounds>();
const DEFAULT_BOX: AnnotationBounds = { x: 1, y: 1, width: 40, height: 10 };

function place(element: Element, x: number, y: number, width: number, height: number) {
  boxes.set(element, { x, y, width, height });
}

beforeEach(() => {
  vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
    const { x, y, width, height } = boxes.get(this) ?? DEFAULT_BOX;
    return { x, y, left: x, top: y, width, height, right: x + width, bottom: y + height, toJSON: () => ({}) };
  });
});

afterEach(() => {
  boxes.clear();
  vi.restoreAllMocks();
  document.body.innerHTML = '';
});

const byId = (id: string) => document.getElementById(id)!;

/**
 * A 3-column table at (10, 10): columns 100 px wide, rows 30 px high; the header row and three body
 * rows, the last one masked. A nested table in the last cell of the second row is placed far away.
 */
function tableSurface() {
  document.body.innerHTML = `
    <div id="tab" role="tab" aria-label="Balance">Balance tab</div>
    <div id="root" role="tabpanel" aria-labelledby="tab">
      <table id="table">
        <thead><tr><th id="name" data-column-key="name"><span id="name-text">Name</span><input id="all" type="checkbox"></th><th id="amount" data-column-key="amount">Amount</th><th id="plain">Plain</th></tr></thead>
        <tbody>
          <tr data-row-id="r1"><td id="ana" data-column-key="name">Ana</td><td data-column-key="amount"><button id="edit">Edit</button></td><td>x</td></tr>
          <tr><td data-column-key="name">Bo</td><td id="bo-amount" data-column-key="amount">9 <span data-sensitive>secret</span></td><td><table><tr><td id="nested" data-column-key="name">n</td></tr></table></td></tr>
          <tr data-masked><td id="zed" data-column-key="name">Zed</td><td data-column-key="amount">1</td><td>z</td></tr>
        </tbody>
      </table>
      <input id="password" type="password">
      <div data-sensitive><button id="secret-button">Reveal</button></div>
      <button id="loose" title="Refresh">↻</button>
    </div>
    <button id="outside">Out</button>`;
  const table = byId('table');
  place(byId('root'), 0, 0, 800, 600);
  place(table, 10, 10, 300, 120);
  [...table.querySelectorAll(':scope > * > tr')].forEach((row, rowIndex) => {
    place(row, 10, 10 + rowIndex * 30, 300, 30);
    [...row.children].forEach((cell, columnIndex) => place(cell, 10 + columnIndex * 100, 10 + rowIndex * 30, 100, 30));
  });
  place(byId('nested'), 500, 500, 50, 50);
  return { root: byId('root'), table };
}

describe('defaultAnnotationPick', () => {
  const cases: { name: string; at: string; point?: [number, number]; picks: string | null }[] = [
    { name: 'a data cell picks itself', at: 'ana', point: [60, 55], picks: 'ana' },
    { name: 'a point within 3 px inside the table edge picks the table', at: 'ana', point: [12, 55], picks: 'table' },
    { name: 'a point 2 px outside the table edge picks the table', at: 'root', point: [8, 55], picks: 'table' },
    { name: 'a point 4 px outside the table edge picks what it is on', at: 'root', point: [6, 55], picks: 'root' },
    { name: 'a point near the bottom edge picks the table', at: 'table', point: [60, 129], picks: 'table' },
    { name: 'text inside a keyed header picks the header', at: 'name-text', picks: 'name' },
    { name: 'a checkbox inside a keyed header picks the checkbox', at: 'all', picks: 'all' },
    { name: 'a header without a column key picks itself as a cell', at: 'plain', picks: 'plain' },
    { name: 'a button inside a cell picks the button', at: 'edit', point: [150, 55], picks: 'edit' },
    { name: 'a password input is never picked', at: 'password', picks: null },
    { name: 'a button inside a sensitive area is never picked', at: 'secret-button', picks: null },
    { name: 'a cell of a masked row is never picked', at: 'zed', point: [60, 115], picks: null },
    { name: 'an element outside the root is never picked', at: 'outside', picks: null },
  ];

  it.each(cases)('$name', ({ at, point, picks }) => {
    const { root } = tableSurface();
    const picked = defaultAnnotationPick(byId(at), root, point && { x: point[0], y: point[1] });
    expect(picked?.id ?? null).toBe(picks);
  });
});

describe('annotationElementBox', () => {
  const cases: { name: string; of: string; box: AnnotationBounds }[] = [
    { name: 'a keyed header spans its column, leaving out masked and nested cells', of: 'name', box: { x: 10, y: 10, width: 100, height: 90 } },
    { name: 'a header without a key spans the cells at its index', of: 'plain', box: { x: 210, y: 10, width: 100, height: 90 } },
    { name: 'a data cell is its own box', of: 'ana', box: { x: 10, y: 40, width: 100, height: 30 } },
  ];

  it.each(cases)('$name', ({ of, box }) => {
    const { root } = tableSurface();
    expect(annotationElementBox(byId(of), root)).toEqual(box);
  });

  it.each([
    { name: 'below the root is cut to the root', root: { x: 0, y: 0, width: 800, height: 60 }, box: { x: 110, y: 10, width: 100, height: 50 } },
    { name: 'above the root, with its header, spans the cells still shown', root: { x: 0, y: 45, width: 800, height: 300 }, box: { x: 110, y: 45, width: 100, height: 55 } },
    { name: 'right of the root keeps the part shown', root: { x: 0, y: 0, width: 150, height: 300 }, box: { x: 110, y: 10, width: 40, height: 90 } },
    { name: 'wholly out of the root falls back to the header', root: { x: 400, y: 0, width: 200, height: 300 }, box: { x: 400, y: 10, width: 0, height: 30 } },
  ])('a column that scrolls partly out of the root: $name', ({ root: rootBox, box }) => {
    const { root } = tableSurface();
    place(root, rootBox.x, rootBox.y, rootBox.width, rootBox.height);
    expect(annotationElementBox(byId('amount'), root)).toEqual(box);
  });
});

describe('clippedElementBox', () => {
  function scroller(overflow: string) {
    document.body.innerHTML = `<div id="root"><div id="scroller" style="${overflow}"><div><span id="item">x</span><i id="edge" data-automation-annotation-edge></i></div></div></div>`;
    place(byId('root'), 0, 0, 1000, 700);
    place(byId('scroller'), 50, 20, 100, 100);
    return byId('root');
  }

  const cases: { name: string; overflow: string; item: [number, number, number, number]; box: AnnotationBounds }[] = [
    { name: 'a horizontally clipping ancestor cuts only the width', overflow: 'overflow-x: hidden', item: [0, 0, 500, 200], box: { x: 50, y: 0, width: 100, height: 200 } },
    { name: 'a vertically scrolling ancestor cuts only the height', overflow: 'overflow-y: auto', item: [0, 0, 500, 200], box: { x: 0, y: 20, width: 500, height: 100 } },
    { name: 'a visible ancestor cuts nothing; the root does', overflow: '', item: [0, 650, 500, 200], box: { x: 0, y: 650, width: 500, height: 50 } },
    { name: 'the window cuts what lies beyond it', overflow: '', item: [-20, 0, 100, 10], box: { x: 0, y: 0, width: 80, height: 10 } },
    { name: 'an element scrolled out of a clipping ancestor has an empty box', overflow: 'overflow-x: clip; overflow-y: hidden', item: [200, 0, 40, 10], box: { x: 200, y: 20, width: 0, height: 0 } },
  ];

  it.each(cases)('$name', ({ overflow, item, box }) => {
    const root = scroller(overflow);
    place(byId('item'), ...item);
    expect(clippedElementBox(byId('item'), root)).toEqual(box);
  });

  it('an edge marker grows to 12 px square around its centre', () => {
    const root = scroller('');
    place(byId('edge'), 100, 100, 4, 2);
    expect(clippedElementBox(byId('edge'), root)).toEqual({ x: 96, y: 95, width: 12, height: 12 });
  });
});

describe('describeResourceElement', () => {
  function labelled(markup: string) {
    document.body.innerHTML = `<div id="root">${markup}</div>`;
    return describeResourceElement(byId('target'), byId('root'));
  }

  const labels: { name: string; markup: string; label: string }[] = [
    { name: 'the aria-label comes first', markup: '<button id="target" aria-label="Save row" title="Save">Go</button>', label: 'Save row' },
    { name: 'then the title', markup: '<button id="target" title="Save">Go</button>', label: 'Save' },
    { name: 'then the alt text', markup: '<img id="target" alt="Chart of sales">', label: 'Chart of sales' },
    { name: 'then the visible text, cut to 240 characters', markup: `<p id="target">${'a'.repeat(300)}</p>`, label: 'a'.repeat(240) },
    { name: 'a blank aria-label falls through', markup: '<p id="target" aria-label="  ">Total</p>', label: 'Total' },
    { name: 'else the tag name', markup: '<div id="target"></div>', label: 'div' },
  ];

  it.each(labels)('label: $name', ({ markup, label }) => {
    expect(labelled(markup).label).toBe(label);
  });

  const kinds: { name: string; of: string; kind: string; role: string }[] = [
    { name: 'a header cell is a column', of: 'amount', kind: 'column', role: 'th' },
    { name: 'a data cell is a cell', of: 'ana', kind: 'cell', role: 'td' },
    { name: 'a button in a cell is decided by its cell', of: 'edit', kind: 'cell', role: 'button' },
    { name: 'a table is a table', of: 'table', kind: 'table', role: 'table' },
    { name: 'a button outside tables is a control', of: 'loose', kind: 'control', role: 'button' },
    { name: 'the role attribute is the role', of: 'root', kind: 'element', role: 'tabpanel' },
  ];

  it.each(kinds)('kind and role: $name', ({ of, kind, role }) => {
    const { root } = tableSurface();
    const target = describeResourceElement(byId(of), of === 'root' ? document.body : root);
    expect({ kind: target.kind, role: target.role }).toEqual({ kind, role });
  });

  it('a cell in the third row and second column tells its displayed position and visible value', () => {
    const { root } = tableSurface();
    expect(describeResourceElement(byId('bo-amount'), root)).toEqual({
      kind: 'cell',
      componentPath: 'table:nth-child(1) > tbody:nth-child(2) > tr:nth-child(2) > td:nth-child(2)',
      label: '9',
      role: 'td',
      value: '9',
      metadata: { evidence: 'visible-resource-content', displayedRowIndex: 2, displayedColumnIndex: 1, identityScope: 'display-position-only' },
    });
  });

  it('a table itself carries no display position', () => {
    const { root, table } = tableSurface();
    expect(describeResourceElement(table, root).metadata).toEqual({ evidence: 'visible-resource-content' });
  });

  it('the component path keeps the 20 steps nearest the element', () => {
    document.body.innerHTML = `<div id="root">${'<div>'.repeat(25)}<b id="target">x</b>${'</div>'.repeat(25)}</div>`;
    const steps = describeResourceElement(byId('target'), byId('root')).componentPath.split(' > ');
    expect(steps).toHaveLength(20);
    expect(steps.at(-1)).toBe('b:nth-child(1)');
  });
});

describe('resourceTitle', () => {
  const cases: { name: string; tab: string; title: string | null }[] = [
    { name: 'the tab aria-label', tab: '<div id="tab" aria-label="Balance">Ignored</div>', title: 'Balance' },
    { name: 'else the tab text, trimmed', tab: '<div id="tab">  Ledger </div>', title: 'Ledger' },
    { name: 'null without the labelling tab', tab: '', title: null },
  ];

  it.each(cases)('$name', ({ tab, title }) => {
    document.body.innerHTML = `${tab}<div role="tabpanel" aria-labelledby="tab"><p id="target">x</p></div>`;
    expect(resourceTitle(byId('target'))).toBe(title);
  });
});

describe('visibleElementText', () => {
  it('joins the shown text and leaves out excluded, hidden, undisplayed and clipped parts', () => {
    document.body.innerHTML = `<div id="root"><p>  Total
        due </p><span data-sensitive>4111</span><span data-masked>x</span><span hidden>h</span><span aria-hidden="true">a</span>
      <span style="display: none">none</span><span style="visibility: hidden">invisible</span><span id="away">away</span><input type="password" value="pw"><b>42</b></div>`;
    place(byId('away'), 2000, 0, 50, 10);
    expect(visibleElementText(byId('root'), byId('root'))).toBe('Total due 42');
  });

  it('stops at 4,096 characters', () => {
    document.body.innerHTML = `<div id="root">${'<span>abcdefghi</span>'.repeat(600)}</div>`;
    const text = visibleElementText(byId('root'), byId('root'));
    expect(text).toHaveLength(4096);
    expect(text.startsWith('abcdefghi abcdefghi')).toBe(true);
  });
});

describe('isSignificantMutation', () => {
  function recordsOf(change: (root: HTMLElement) => void): MutationRecord[] {
    document.body.innerHTML = '<div id="root"><p id="p" class="a">one</p><p id="q">two</p></div>';
    const root = byId('root');
    const observer = new MutationObserver(() => {});
    observer.observe(root, ANNOTATION_MUTATION_OPTIONS);
    change(root);
    const records = observer.takeRecords();
    observer.disconnect();
    return records;
  }

  const cases: { name: string; change: (root: HTMLElement) => void; significant: boolean }[] = [
    { name: 'an attribute set to its own value', change: () => byId('p').setAttribute('class', 'a'), significant: false },
    { name: 'an attribute given a new value', change: () => byId('p').setAttribute('class', 'b'), significant: true },
    { name: 'an attribute removed', change: () => byId('p').removeAttribute('class'), significant: true },
    { name: 'a text set to the same characters', change: () => ((byId('p').firstChild as Text).data = 'one'), significant: false },
    { name: 'a text changed', change: () => ((byId('p').firstChild as Text).data = 'uno'), significant: true },
    { name: 'a node replaced by an identical one', change: (root) => root.replaceChild(byId('p').cloneNode(true), byId('p')), significant: false },
    {
      name: 'a node removed and an identical one put in its place',
      change: (root) => {
        const copy = byId('p').cloneNode(true);
        byId('p').remove();
        root.insertBefore(copy, byId('q'));
      },
      significant: false,
    },
    { name: 'a node replaced by a different one', change: (root) => root.replaceChild(Object.assign(document.createElement('p'), { textContent: 'uno' }), byId('p')), significant: true },
    { name: 'a node added', change: (root) => root.append(document.createElement('hr')), significant: true },
    { name: 'a node removed', change: () => byId('q').remove(), significant: true },
  ];

  it.each(cases)('$name: $significant', ({ change, significant }) => {
    const records = recordsOf(change);
    expect(records.length).toBeGreaterThan(0);
    expect(isSignificantMutation(records)).toBe(significant);
  });
});

describe('annotation surfaces', () => {
  const resource: AnnotationSurface = { kind: 'resource', chatId: 'c1', resourceKey: 'app:aa:1', title: 'Balance', version: 'visible:1' };

  it.each<{ surface: AnnotationSurface; key: string }>([
    { surface: resource, key: 'resource:c1:app:aa:1' },
    { surface: { kind: 'automation', projectId: 'p1', automationId: 'a1', title: 'Map', version: '3', renderContext: 'production' }, key: 'automation:a1' },
    { surface: { kind: 'app', appId: 'aa:9', title: 'App', version: '2', bundleHash: 'h', renderContext: 'draft' }, key: 'aa:9' },
  ])('the surface key of a $surface.kind surface is $key', ({ surface, key }) => {
    expect(annotationSurfaceKey(surface)).toBe(key);
  });

  it.each<{ name: string; surface: AnnotationSurface; snapshot: unknown; version: string }>([
    {
      name: 'a resource surface hashes itself as production',
      surface: resource,
      snapshot: resource,
      version: 'production:visible:1:3d5ca32c9885cc969f8b602c0356000eaf9733b5f9983fdfb62fcddbc45b22ad',
    },
    {
      name: 'a draft rendering keeps its context',
      surface: { kind: 'automation', projectId: 'p1', automationId: 'a1', title: 'Map', version: '7', renderContext: 'draft' },
      snapshot: null,
      version: 'draft:7:74234e98afe7498fb5daf1f36ac2d78acc339464f950703b8c019892f982b90b',
    },
  ])('the snapshot version: $name', async ({ surface, snapshot, version }) => {
    await expect(annotationSnapshotVersion(surface, snapshot)).resolves.toBe(version);
  });
});
