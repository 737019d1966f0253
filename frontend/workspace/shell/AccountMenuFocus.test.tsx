// The account chip's menu closed with Escape gives the focus back to the chip: opened by a key before
// its list (and the menu's own code) is in, again once it is, and opened with the pointer.
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { renderPageAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { AccountMenu } from './AccountMenu';

const world = setUpPageWorld();
const MENU_WAIT = { timeout: 20_000 };

const chip = () => screen.getByTestId('account-menu-trigger');

async function closeWithEscape() {
  fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
  await waitFor(() => expect(screen.queryByTestId('account-menu')).toBeNull(), MENU_WAIT);
  await waitFor(() => expect(document.activeElement).toBe(chip()), MENU_WAIT);
}

describe('the account menu', () => {
  it('gives the focus back to the chip when Escape closes it, before and after its list is in', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    renderPageAt(<AccountMenu />, '/chat/new');

    act(() => chip().focus());
    fireEvent.keyDown(chip(), { key: 'Enter' });
    // The menu was not in as the key opened it.
    expect(screen.queryByTestId('account-menu')).toBeNull();
    await screen.findByTestId('account-menu', undefined, MENU_WAIT);
    await waitFor(() => expect(document.activeElement?.closest('[data-testid="account-menu"]')).not.toBeNull(), MENU_WAIT);
    await closeWithEscape();

    fireEvent.keyDown(chip(), { key: 'Enter' });
    await waitFor(() => expect(document.activeElement).toHaveAttribute('role', 'menuitem'), MENU_WAIT);
    await closeWithEscape();

    fireEvent.pointerDown(chip(), { button: 0, pointerType: 'mouse' });
    await screen.findByTestId('account-menu', undefined, MENU_WAIT);
    await closeWithEscape();
  });
});
