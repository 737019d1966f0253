// The App actions menu's stand-in holds its place while the menu's code loads; a member who
// focused it keeps the focus on the trigger that replaces it, and a key then opens the menu.
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { renderPageAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import type { AppSummary } from '../catalog/appsClient';
import { AppActionsMenuOnDemand } from './appActionsMenuOnDemand';

// The menu's code comes only when the test lets it.
const code = vi.hoisted(() => {
  let arrive: () => void = () => undefined;
  const arrived = new Promise<void>((resolve) => (arrive = resolve));
  return { arrived, arrive: () => arrive() };
});
vi.mock('./AppActionsMenu', async (importOriginal) => {
  await code.arrived;
  return importOriginal();
});

const world = setUpPageWorld();

const app = (id: string, name: string): AppSummary => ({ id, name, createdBy: 'user-1', appId: id, status: 'active' });

describe('the App actions menu loaded on demand', () => {
  it('hands the focus its stand-in held to the trigger in its place, and only that one', async () => {
    signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
    renderPageAt(
      <>
        <AppActionsMenuOnDemand app={app('a1', 'Accruals tracker')} />
        <AppActionsMenuOnDemand app={app('a2', 'Forecast')} />
      </>,
      '/',
    );
    const standIn = screen.getByTestId('app-actions-a1');
    act(() => standIn.focus());
    code.arrive();
    await waitFor(() => expect(screen.getByTestId('app-actions-a1')).not.toBe(standIn), { timeout: 30_000 });
    const trigger = screen.getByTestId('app-actions-a1');
    expect(trigger).toHaveFocus();

    fireEvent.keyDown(trigger, { key: 'Enter' });
    await waitFor(() => expect(document.activeElement).toHaveAttribute('role', 'menuitem'), { timeout: 30_000 });
  });
});
