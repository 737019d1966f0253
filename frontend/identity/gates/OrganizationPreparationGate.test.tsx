// The preparation gate's polling, under a fake clock.
import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi, type Mock, type MockInstance } from 'vitest';
import { ThemeProvider } from '../../platform/appearance';
import { ORGANIZATION_EVENTS_WAIT_MS, workspaceEventBusFor } from '../../platform/events';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { OrganizationPreparationGate } from './OrganizationPreparationGate';
import { preparationDelayMs } from './organizationPreparation';

const world = setUpPageWorld();

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
});
afterEach(() => {
  vi.useRealTimers();
});

const reads = () => world.server.requests.filter((request) => request.method === 'GET' && request.path.endsWith('/preparation'));

async function advance(milliseconds: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(milliseconds);
  });
}

function renderGate() {
  return render(
    <ThemeProvider userId={null}>
      <OrganizationPreparationGate organizationId="org-1">
        <h1>Organization page</h1>
      </OrganizationPreparationGate>
    </ThemeProvider>,
  );
}

/** Runs the walk with the organization stream's holds counted, and its releases. */
async function withStreamHolds(walk: (hold: MockInstance, release: Mock) => Promise<void>) {
  const release = vi.fn();
  const hold = vi.spyOn(workspaceEventBusFor(null), 'hold').mockReturnValue(release);
  try {
    await walk(hold, release);
  } finally {
    hold.mockRestore();
  }
}

describe('organization preparation gate', () => {
  it.each([
    { failures: 0, delay: 3_000 },
    { failures: 1, delay: 6_000 },
    { failures: 3, delay: 24_000 },
    { failures: 4, delay: 30_000 },
    { failures: 12, delay: 30_000 },
  ])('waits $delay ms after $failures failures in a row', ({ failures, delay }) => {
    expect(preparationDelayMs(failures)).toBe(delay);
  });

  it("holds the organization's invalidation stream open from its first read until the gate goes", async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.auth.preparationScript.set('org-1', [{ ready: false }]);
    await withStreamHolds(async (hold, release) => {
      const { unmount } = renderGate();
      // Before the preparation answers: the page's reads, once it shows, start on an open stream.
      expect(hold).toHaveBeenCalledTimes(1);
      await advance(3_000);
      expect(screen.getByRole('heading', { name: 'Organization page' })).toBeInTheDocument();
      expect(hold).toHaveBeenCalledTimes(1);
      expect(release).not.toHaveBeenCalled();
      unmount();
      expect(release).toHaveBeenCalledTimes(1);
    });
  });

  it('lets the invalidation stream go once the organization is refused, and holds it again for a new preparation', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.auth.preparationScript.set('org-1', [{ status: 403 }]);
    await withStreamHolds(async (hold, release) => {
      const { unmount } = renderGate();
      expect(hold).toHaveBeenCalledTimes(1);
      await advance(0);
      expect(screen.getByRole('button', { name: 'Try again' })).toBeInTheDocument();
      expect(release).toHaveBeenCalledTimes(1);
      // Nothing reopens it while the refusal shows.
      await advance(60_000);
      expect(hold).toHaveBeenCalledTimes(1);

      fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
      await advance(0);
      expect(screen.getByRole('heading', { name: 'Organization page' })).toBeInTheDocument();
      expect(hold).toHaveBeenCalledTimes(2);
      expect(release).toHaveBeenCalledTimes(1);
      unmount();
      expect(release).toHaveBeenCalledTimes(2);
    });
  });

  // The page's first reads start on an open stream, so the opening has none to read again; a
  // stream that does not open in time holds the page back no longer than the wait.
  it.each([
    { name: 'opens before the preparation answers', opensAfterMs: 0, shownAfterMs: 0 },
    { name: 'opens 200 ms after the answer', opensAfterMs: 200, shownAfterMs: 200 },
    { name: 'does not open', opensAfterMs: null, shownAfterMs: ORGANIZATION_EVENTS_WAIT_MS },
  ])('shows a ready organization once its stream $name', async ({ opensAfterMs, shownAfterMs }) => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    const bus = workspaceEventBusFor(null);
    let open: () => void = () => undefined;
    const opened = new Promise<void>((resolve) => (open = resolve));
    const whenOpen = vi.spyOn(bus, 'whenOpen').mockReturnValue(opened);
    try {
      if (opensAfterMs === 0) open();
      renderGate();
      await advance(0);
      if (opensAfterMs !== null && opensAfterMs > 0) setTimeout(open, opensAfterMs);
      if (shownAfterMs > 0) {
        await advance(shownAfterMs - 1);
        expect(screen.queryByRole('heading', { name: 'Organization page' })).not.toBeInTheDocument();
        await advance(1);
      }
      expect(screen.getByRole('heading', { name: 'Organization page' })).toBeInTheDocument();
    } finally {
      whenOpen.mockRestore();
    }
  });

  it('shows the page once the server reports the organization ready', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.auth.preparationScript.set('org-1', [{ ready: false }, { ready: false }]);
    renderGate();
    await advance(0);
    expect(screen.getByRole('heading', { name: 'We are preparing your organization' })).toBeInTheDocument();
    await advance(5_999);
    expect(screen.queryByRole('heading', { name: 'Organization page' })).not.toBeInTheDocument();
    await advance(1);
    expect(screen.getByRole('heading', { name: 'Organization page' })).toBeInTheDocument();
    expect(reads()).toHaveLength(3);
    expect(reads().map((request) => new URL(request.url).search)).toEqual(['?revision=0', '?revision=0', '?revision=0']);
  });

  it('backs off after failures, and stops after the last attempt with the error shown', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.auth.preparationScript.set('org-1', Array.from({ length: 60 }, () => ({ status: 500 })));
    renderGate();
    await advance(0);
    expect(reads()).toHaveLength(1);
    expect(screen.getByText('We could not complete this action. Check your details and try again.')).toBeInTheDocument();
    for (const [pause, total] of [
      [6_000, 2],
      [12_000, 3],
      [24_000, 4],
      [30_000, 5],
      [30_000, 6],
    ] as const) {
      await advance(pause - 1);
      expect(reads()).toHaveLength(total - 1);
      await advance(1);
      expect(reads()).toHaveLength(total);
    }
    await advance(30_000 * 40);
    expect(reads()).toHaveLength(40);
  });

  it('stops at once when the organization is not the user\'s, and "Try again" asks the server to prepare it', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.auth.preparationScript.set('org-1', [{ status: 403 }]);
    renderGate();
    await advance(60_000);
    expect(reads()).toHaveLength(1);
    expect(screen.getByText('We could not complete this action. Check your details and try again.')).toBeInTheDocument();

    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    await advance(0);
    expect(screen.getByRole('heading', { name: 'Organization page' })).toBeInTheDocument();
    expect(world.server.requests.filter((request) => request.method === 'POST' && request.path.endsWith('/preparation'))).toHaveLength(1);
    expect(world.server.auth.organizationsOf('user-1')).toHaveLength(1);
  });
});
