// The App actions menu loads its items on demand. A press or a key on its trigger before they are in
// opens the menu once they arrive (from a key, with the first item focused); a member who focused
// the trigger keeps the focus as the real trigger takes its place.
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import type { ComponentType } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { renderPageAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import type { AppSummary } from '../catalog/appsClient';
import type { AppActionsMenuItemsProps } from './AppActionsMenu';
import { AppActionsMenuOnDemand } from './appActionsMenuOnDemand';

// The items come only when the test lets them: each test holds them anew (the module, once loaded,
// stays in, so the hold is on the items' render).
const items = vi.hoisted(() => {
  const hold: { held: boolean; arrived: Promise<void>; arrive: () => void } = { held: false, arrived: Promise.resolve(), arrive: () => undefined };
  return {
    hold,
    holdBack: () => {
      hold.held = true;
      hold.arrived = new Promise<void>((resolve) => {
        hold.arrive = () => {
          hold.held = false;
          resolve();
        };
      });
    },
  };
});
vi.mock('./AppActionsMenu', async (importOriginal) => {
  const original = await importOriginal<{ AppActionsMenuItems: ComponentType<AppActionsMenuItemsProps> }>();
  function HeldItems(props: AppActionsMenuItemsProps) {
    // Suspends as the items' code would while it loads.
    // eslint-disable-next-line @typescript-eslint/only-throw-error
    if (items.hold.held) throw items.hold.arrived;
    return <original.AppActionsMenuItems {...props} />;
  }
  return { ...original, AppActionsMenuItems: HeldItems };
});

const world = setUpPageWorld();
const MENU_WAIT = { timeout: 30_000 };

const app = (id: string, name: string): AppSummary => ({ id, name, createdBy: 'user-1', appId: id, status: 'active' });

function renderMenus() {
  signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  renderPageAt(
    <>
      <AppActionsMenuOnDemand app={app('a1', 'Accruals tracker')} />
      <AppActionsMenuOnDemand app={app('a2', 'Forecast')} />
    </>,
    '/',
  );
}

const trigger = () => screen.getByTestId('app-actions-a1');
// The pin item is disabled until the pins are read, and the focus passes over it.
const firstEnabledItem = () => screen.queryAllByRole('menuitem').find((item) => !item.hasAttribute('data-disabled'));

/** Waits until the menu's items are in and lets a few more turns pass, so a late toggle would show. */
async function settle() {
  await waitFor(() => expect(screen.getAllByRole('menuitem', { hidden: true }).length).toBeGreaterThan(0), MENU_WAIT);
  await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
}

describe('the App actions menu loaded on demand', () => {
  beforeEach(() => items.holdBack());

  it('opens from a click made before its items were in, once they arrive', async () => {
    renderMenus();
    fireEvent.pointerDown(trigger(), { button: 0, pointerType: 'mouse' });
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(screen.queryByRole('menu')).toBeNull();
    act(() => items.hold.arrive());
    await settle();
    expect(screen.getAllByRole('menu')).toHaveLength(1);
    expect(screen.getByRole('menuitem', { name: 'Rename' })).toBeVisible();
    expect(trigger()).toHaveAttribute('aria-expanded', 'true');
  });

  it.each(['Enter', ' ', 'ArrowDown'])('opens from the key %j made before its items were in, with the first item focused', async (key) => {
    renderMenus();
    act(() => trigger().focus());
    fireEvent.keyDown(document.activeElement ?? trigger(), { key });
    act(() => items.hold.arrive());
    await waitFor(() => expect(document.activeElement).toBe(firstEnabledItem()), MENU_WAIT);
    expect(screen.getAllByRole('menu')).toHaveLength(1);
  });

  it.each([
    ['a second click', () => fireEvent.pointerDown(trigger(), { button: 0, pointerType: 'mouse' })],
    ['a second Enter', () => fireEvent.keyDown(trigger(), { key: 'Enter' })],
  ])('stays opening after %s while its items load: one menu shows once they arrive', async (_name, pressAgain) => {
    renderMenus();
    fireEvent.pointerDown(trigger(), { button: 0, pointerType: 'mouse' });
    // The real trigger may have taken the stand-in's place by now: the second press reaches whichever is there.
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    pressAgain();
    act(() => items.hold.arrive());
    await settle();
    expect(screen.getAllByRole('menu')).toHaveLength(1);
    expect(trigger()).toHaveAttribute('aria-expanded', 'true');
  });

  it('hands the focus its stand-in held to the real trigger in its place, and only that one', async () => {
    renderMenus();
    act(() => items.hold.arrive());
    const standIn = trigger();
    act(() => standIn.focus());
    await waitFor(() => expect(trigger()).not.toBe(standIn), MENU_WAIT);
    expect(trigger()).toHaveFocus();
    expect(screen.getByTestId('app-actions-a2')).not.toHaveFocus();

    fireEvent.keyDown(trigger(), { key: 'Enter' });
    await waitFor(() => expect(document.activeElement).toHaveAttribute('role', 'menuitem'), MENU_WAIT);
  });
});
