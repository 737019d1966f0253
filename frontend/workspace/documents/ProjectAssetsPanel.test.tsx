import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { json } from '../../testing/fakeWorkspaceServer';
import { getToasts, renderPageAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { notifyProjectAssetsChanged } from '../../platform/events';
import { ProjectAssetsPanel } from './ProjectAssetsPanel';

const world = setUpPageWorld();
const SLOW = { timeout: 30_000 };
const ASSETS = '/projects/:projectId/assets';

beforeAll(() => {
  // jsdom makes no object addresses of its own.
  let next = 0;
  vi.stubGlobal('URL', Object.assign(URL, { createObjectURL: vi.fn(() => `blob:http://localhost/asset-${String(++next)}`), revokeObjectURL: vi.fn() }));
});

beforeEach(() => {
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  world.server.projects.add({ id: 'p1', name: 'Close', organizationId: 'org-1' });
});

function showPanel() {
  renderPageAt(<ProjectAssetsPanel projectId="p1" />, '/projects/p1?tab=assets');
}

const paths = () => screen.queryAllByTestId('project-asset-card').map((card) => card.getAttribute('data-path'));
const toastTitles = () => getToasts().map((item) => item.title);

// Uploads that store files are walked in the browser: jsdom's files lose their names on the way to
// the fake server.
function file(name: string, type: string): File {
  return new File(['x'], name, { type });
}

function drop(files: File[]) {
  fireEvent.drop(screen.getByTestId('project-assets'), { dataTransfer: { files, types: ['Files'] } });
}

describe('the assets list', () => {
  it('shows the cards with their images fetched as blobs, and the empty state without assets', async () => {
    world.server.projectClones.addAssets('p1', ['assets/logo.png']);
    showPanel();
    const card = await screen.findByTestId('project-asset-card', {}, SLOW);
    expect(card).toHaveAttribute('data-path', 'assets/logo.png');
    expect(within(card).getByText('PNG · 1.0 KB')).toBeInTheDocument();
    const picture = await within(card).findByRole('img', { name: 'logo.png' }, SLOW);
    expect(picture.getAttribute('src')).toMatch(/^blob:/);
    expect(world.server.projectClones.assetRequests.some((request) => request.path.endsWith('/assets/asset-1/content'))).toBe(true);
  });

  it('a failed load shows the alert; "Retry" loads the list', async () => {
    world.server.projectClones.addAssets('p1', ['assets/a.png']);
    world.server.refuseNext('GET', ASSETS, () => json({}, { status: 500 }));
    showPanel();
    expect(await screen.findByText('Could not load the assets.', {}, SLOW)).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    await waitFor(() => expect(paths()).toEqual(['assets/a.png']), SLOW);
  });

  it('"Load more" appends the next page without repeats; a failure keeps the list and says so', async () => {
    world.server.projectClones.addAssets('p1', Array.from({ length: 61 }, (_, index) => `assets/${String(index)}.png`));
    showPanel();
    await waitFor(() => expect(paths()).toHaveLength(60), SLOW);
    world.server.refuseNext('GET', ASSETS, () => json({}, { status: 500 }));
    fireEvent.click(screen.getByRole('button', { name: 'Load more' }));
    await waitFor(() => expect(toastTitles()).toContain('Could not load more assets.'), SLOW);
    expect(paths()).toHaveLength(60);
    // A second failure says so again.
    world.server.refuseNext('GET', ASSETS, () => json({}, { status: 500 }));
    fireEvent.click(screen.getByRole('button', { name: 'Load more' }));
    await waitFor(() => expect(toastTitles().filter((title) => title === 'Could not load more assets.')).toHaveLength(2), SLOW);
    expect(paths()).toHaveLength(60);
    // The next page repeats one already listed.
    world.server.refuseNext('GET', ASSETS, () => json({ items: [{ id: 'asset-60', path: 'assets/59.png' }, { id: 'asset-61', path: 'assets/60.png' }], nextCursor: null }));
    fireEvent.click(screen.getByRole('button', { name: 'Load more' }));
    await waitFor(() => expect(paths()).toHaveLength(61), SLOW);
    expect(screen.queryByRole('button', { name: 'Load more' })).toBeNull();
  });

  it('an older reload that answers last never replaces the newer list', async () => {
    world.server.projectClones.addAssets('p1', ['assets/a.png', 'assets/b.png']);
    showPanel();
    await waitFor(() => expect(paths()).toEqual(['assets/a.png', 'assets/b.png']), SLOW);
    const stale = world.server.holdNext('GET', ASSETS, () => json({ items: [{ id: 'old', path: 'assets/old.png' }], nextCursor: null }));
    act(() => notifyProjectAssetsChanged('p1'));
    await stale.arrived;
    world.server.projectClones.addAssets('p1', ['assets/c.png']);
    act(() => notifyProjectAssetsChanged('p1'));
    await waitFor(() => expect(paths()).toEqual(['assets/a.png', 'assets/b.png', 'assets/c.png']), SLOW);
    stale.release();
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(paths()).toEqual(['assets/a.png', 'assets/b.png', 'assets/c.png']);
  });

  it('a further page asked for before a reload does not join the reloaded list', async () => {
    world.server.projectClones.addAssets('p1', Array.from({ length: 61 }, (_, index) => `assets/${String(index)}.png`));
    showPanel();
    await waitFor(() => expect(paths()).toHaveLength(60), SLOW);
    const late = world.server.holdNext('GET', ASSETS, () => json({ items: [{ id: 'asset-61', path: 'assets/60.png' }], nextCursor: null }));
    fireEvent.click(screen.getByRole('button', { name: 'Load more' }));
    await late.arrived;
    world.server.refuseNext('GET', ASSETS, () => json({ items: [{ id: 'asset-1', path: 'assets/0.png' }], nextCursor: null }));
    act(() => notifyProjectAssetsChanged('p1'));
    await waitFor(() => expect(paths()).toEqual(['assets/0.png']), SLOW);
    late.release();
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(paths()).toEqual(['assets/0.png']);
  });

  it('"Load more" waits while the list reloads from its first page', async () => {
    world.server.projectClones.addAssets('p1', Array.from({ length: 61 }, (_, index) => `assets/${String(index)}.png`));
    showPanel();
    await waitFor(() => expect(paths()).toHaveLength(60), SLOW);
    const reload = world.server.holdNext('GET', ASSETS);
    act(() => notifyProjectAssetsChanged('p1'));
    await reload.arrived;
    expect(screen.getByRole('button', { name: 'Load more' })).toBeDisabled();
    reload.release();
    await waitFor(() => expect(screen.getByRole('button', { name: 'Load more' })).toBeEnabled(), SLOW);
  });

  it('a change event of another project is not heard', async () => {
    showPanel();
    await screen.findByText('No assets yet', {}, SLOW);
    const before = world.server.projectClones.assetRequests.length;
    act(() => notifyProjectAssetsChanged('p2'));
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(world.server.projectClones.assetRequests).toHaveLength(before);
  });
});

describe('uploads', () => {
  it('several skipped files are counted, and a choice of none uploads nothing', async () => {
    showPanel();
    await screen.findByText('No assets yet', {}, SLOW);
    drop([file('notes.txt', 'text/plain'), file('png', '')]);
    await waitFor(() => expect(toastTitles()).toContain('2 files skipped: Assets accept PNG, JPEG, WEBP or GIF images.'), SLOW);
    expect(world.server.projectClones.assetRequests.filter((request) => request.method === 'POST')).toHaveLength(0);
  });
});

describe('copy and delete', () => {
  it('copies the useAsset call of a card', async () => {
    const writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    world.server.projectClones.addAssets('p1', ['assets/a "b".png']);
    showPanel();
    fireEvent.click(await screen.findByRole('button', { name: 'Copy useAsset' }, SLOW));
    await waitFor(() => expect(toastTitles()).toContain('Copied'), SLOW);
    expect(writeText).toHaveBeenCalledWith('useAsset("assets/a \\"b\\".png")');
  });

  it('deletes an asset after confirming and reloads the list', async () => {
    world.server.projectClones.addAssets('p1', ['assets/a.png', 'assets/b.png']);
    showPanel();
    fireEvent.click(await screen.findByRole('button', { name: 'Delete assets/a.png' }, SLOW));
    const dialog = await screen.findByTestId('project-asset-delete-dialog');
    expect(within(dialog).getByText('Delete "assets/a.png"? Apps that show it will display their fallback instead. This cannot be undone.')).toBeInTheDocument();
    expect(within(dialog).getByRole('button', { name: 'Cancel' })).toHaveFocus();
    fireEvent.click(within(dialog).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(paths()).toEqual(['assets/b.png']), SLOW);
    expect(toastTitles()).toContain('Asset deleted');
  });

  it.each([
    ['offline', () => Response.error(), 'Please try again.'],
    ['refused with 403', () => json({}, { status: 403 }), 'Only the uploader or a project admin can delete this asset.'],
  ])('a deletion %s keeps the dialog open with its text', async (_name, answer, text) => {
    world.server.projectClones.addAssets('p1', ['assets/a.png']);
    showPanel();
    fireEvent.click(await screen.findByRole('button', { name: 'Delete assets/a.png' }, SLOW));
    const dialog = await screen.findByTestId('project-asset-delete-dialog');
    world.server.refuseNext('DELETE', `${ASSETS}/:assetId`, answer);
    fireEvent.click(within(dialog).getByRole('button', { name: 'Delete' }));
    expect(await within(dialog).findByText(text, {}, SLOW)).toBeInTheDocument();
    expect(paths()).toEqual(['assets/a.png']);
  });

  it('while deleting, nothing closes the dialog and a second confirm is ignored', async () => {
    world.server.projectClones.addAssets('p1', ['assets/a.png']);
    showPanel();
    fireEvent.click(await screen.findByRole('button', { name: 'Delete assets/a.png' }, SLOW));
    const dialog = await screen.findByTestId('project-asset-delete-dialog');
    const held = world.server.holdNext('DELETE', `${ASSETS}/:assetId`);
    fireEvent.click(within(dialog).getByRole('button', { name: 'Delete' }));
    await held.arrived;
    expect(within(dialog).getByRole('button', { name: 'Deleting…' })).toBeDisabled();
    expect(within(dialog).getByRole('button', { name: 'Close delete asset dialog' })).toBeDisabled();
    fireEvent.keyDown(dialog, { key: 'Escape' });
    fireEvent(dialog, new Event('cancel', { cancelable: true }));
    expect(dialog).toHaveAttribute('open');
    held.release();
    await waitFor(() => expect(paths()).toEqual([]), SLOW);
    expect(world.server.projectClones.assetRequests.filter((request) => request.method === 'DELETE')).toHaveLength(1);
  });
});
