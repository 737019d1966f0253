import { render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { deferred } from '../../testing/deferred';

// The filter's code, held until the test lets it fail as a browser fails to fetch a module.
const load = vi.hoisted(() => ({ outcome: null as Promise<never> | null }));

vi.mock('../../platform/routing', async (importOriginal) => {
  const platform = await importOriginal<typeof import('../../platform/routing')>();
  return {
    ...platform,
    onDemandModule: <Module,>(importModule: () => Promise<Module>) =>
      platform.onDemandModule(() => load.outcome ?? importModule()),
  };
});

describe('the project filter whose code fails to load', () => {
  it('keeps the toolbar row: a reload button the size of the waiting filter, no page notice', async () => {
    // React reports the failure the boundary catches.
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const outcome = deferred<never>();
    load.outcome = outcome.promise;
    const { ProjectFilterOnDemand } = await import('./projectFilterOnDemand');
    const view = render(
      <div role="toolbar">
        <input aria-label="Search" />
        <ProjectFilterOnDemand projects={[{ id: 'p-1', name: 'Atlas' }]} value="p-1" onChange={() => undefined} />
        <button type="button">Select</button>
      </div>,
    );
    const toolbar = view.getByRole('toolbar');
    const waiting = within(toolbar).getByRole('button', { name: 'Filter by project' });
    expect(waiting).toBeDisabled();
    expect(waiting).toHaveTextContent('Atlas');

    outcome.reject(new TypeError('Failed to fetch dynamically imported module: /assets/ProjectFilterPopover-1.js'));
    const reload = await within(toolbar).findByRole('button', { name: 'Reload' });
    expect(reload).toBeEnabled();
    expect(reload).toHaveAttribute('title', 'This part of the page could not be loaded');
    expect(reload.className).toBe(waiting.className);
    expect(screen.queryByTestId('on-demand-load-failed')).toBeNull();
    expect(within(toolbar).getAllByRole('button').map((button) => button.textContent)).toEqual(['Reload', 'Select']);
  });
});
