// The snapshot page draws the surface that the outside driver's request names, with the request's
// props, and sends the surface's requests to the snapshot API; anything else says the view is
// unavailable and leaves the API base alone.
import { screen, waitFor } from '@testing-library/react';
import { useEffect } from 'react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { apiRoute, configuredApiBase } from '../platform/api';
import { type RecordFields } from '../platform/records';
import { findStandIn } from '../testing/standIns';
import { renderRoutesAt, setUpPageWorld } from '../testing/pageWorld';
import { registerSnapshotRenderer, setSnapshotRenderersSource } from '../workspace';

setUpPageWorld();

const UNAVAILABLE = 'Vista no disponible.';

/** The requests a probe renderer would send: while it draws and once its effects run. */
const sent: { drawing: string[]; effects: string[] } = { drawing: [], effects: [] };

function ProbeSnapshot({ props }: { props: RecordFields }) {
  sent.drawing.push(apiRoute('apps', 'app-1'));
  useEffect(() => {
    sent.effects.push(apiRoute('apps', 'app-1'));
  }, []);
  return <p>{String(props.label)}</p>;
}

beforeAll(async () => {
  // As the app does at start-up: the later subsystems' renderers load with the page. Their first
  // load is slow on a busy machine, so it is awaited here rather than inside a test's wait.
  const registering = import('./snapshotRenderers').then((module) => module.registerLaterSnapshotRenderers());
  setSnapshotRenderersSource(() => registering);
  registerSnapshotRenderer('probe', ProbeSnapshot);
  await registering;
});

afterEach(() => {
  Reflect.deleteProperty(window, '__quarlentSnapshot');
  sent.drawing = [];
  sent.effects = [];
});

function renderSnapshot(request?: unknown) {
  if (request !== undefined) Reflect.set(window, '__quarlentSnapshot', request);
  return renderRoutesAt('/__surface_snapshot');
}

const snapshotRoot = () => document.querySelector('main[data-snapshot-root]');

describe('SurfaceSnapshotPage', () => {
  it.each([
    { case: 'no request', request: undefined },
    { case: 'a request that is not an object', request: 'app' },
    { case: 'a request without a renderer', request: { props: {} } },
    { case: 'an unregistered renderer', request: { renderer: 'spreadsheet', props: {} } },
  ])('says the view is unavailable, in Spanish, for $case, and keeps the API base', async ({ request }) => {
    const base = configuredApiBase();
    renderSnapshot(request);
    const alert = await screen.findByRole('alert');
    expect(alert).toHaveTextContent(UNAVAILABLE, { normalizeWhitespace: false });
    expect(alert).toHaveAttribute('lang', 'es');
    expect(snapshotRoot()).toBeNull();
    expect(configuredApiBase()).toBe(base);
  });

  it('switches the API base before the renderer draws, and puts it back when the page goes', async () => {
    const base = configuredApiBase();
    const { unmount } = renderSnapshot({ renderer: 'probe', props: { label: 'Ledger' } });
    expect(await screen.findByText('Ledger')).toBeInTheDocument();
    expect(snapshotRoot()).toContainElement(screen.getByText('Ledger'));
    // The renderer's effects may run after its text shows.
    await waitFor(() => expect(sent.effects.length).toBeGreaterThan(0), { timeout: 10_000 });
    expect(new Set([...sent.drawing, ...sent.effects])).toEqual(new Set(['/__snapshot_api/apps/app-1']));
    unmount();
    expect(configuredApiBase()).toBe(base);
  });

  it('refuses a second renderer under a taken name and keeps the first', async () => {
    expect(() => registerSnapshotRenderer('probe', () => <p>Impostor</p>)).toThrow(new Error('Duplicate snapshot renderer: probe'));
    renderSnapshot({ renderer: 'probe', props: { label: 'Original' } });
    expect(await screen.findByText('Original')).toBeInTheDocument();
    expect(screen.queryByText('Impostor')).toBeNull();
    // The page's own renderer and the later subsystems' are taken once the page has loaded.
    for (const name of ['html-document', 'app', 'automation-graph']) {
      expect(() => registerSnapshotRenderer(name, () => null)).toThrow(new Error(`Duplicate snapshot renderer: ${name}`));
    }
  });

  it('shows an HTML document only inside a frame that runs nothing and has an origin of its own', async () => {
    const html = '<h1 id="plan-heading">Quarterly close</h1><img src="x" onerror="window.__leaked = true"><script>window.__leaked = true</script>';
    renderSnapshot({ renderer: 'html-document', props: { html, title: 'Close plan' } });
    const frame = await screen.findByTitle('Close plan');
    expect(snapshotRoot()).toContainElement(frame);
    // An empty sandbox: neither scripts nor the page's origin.
    expect(frame).toHaveAttribute('sandbox', '');
    expect(frame).toHaveAttribute('srcdoc', expect.stringContaining('Quarterly close'));
    expect(frame.getAttribute('srcdoc')).not.toMatch(/<script|onerror/i);
    // The page's own document never holds the HTML's elements or text.
    expect(document.getElementById('plan-heading')).toBeNull();
    expect(document.querySelector('img')).toBeNull();
    expect(document.body.textContent).not.toContain('Quarterly close');
    expect(Reflect.get(window, '__leaked')).toBeUndefined();
  });

  it.each([
    { case: 'a declarative App', detail: { runtime: 'declarative', name: 'Ledger' } },
    { case: 'an App without a runtime', detail: { name: 'Ledger' } },
    { case: 'no App detail', detail: undefined },
  ])('says that declarative apps are no longer supported for $case', async ({ detail }) => {
    renderSnapshot({ renderer: 'app', props: { detail, context: 'production' } });
    expect(await screen.findByRole('alert')).toHaveTextContent('Declarative apps are no longer supported.');
    expect(snapshotRoot()).toContainElement(screen.getByRole('alert'));
  });

  it('draws an executable App in the render context of the request', async () => {
    renderSnapshot({ renderer: 'app', props: { detail: { runtime: 'executable', name: 'Ledger' }, context: 'draft' } });
    const view = await findStandIn('ExecutableAppSnapshotView');
    expect(view).toHaveAttribute('data-detail', 'draft');
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('draws the automation graph of the manifest', async () => {
    renderSnapshot({ renderer: 'automation-graph', props: { manifest: { nodes: [] } } });
    const view = await findStandIn('AutomationGraphView');
    await waitFor(() => expect(snapshotRoot()).toContainElement(view));
  });
});
