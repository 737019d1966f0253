// A sidebar row's menu opened from the keyboard hands the focus to its first item, the first time
// too. Closed without a choice, it gives the focus back to the row's options button,
// whether it opened from the keyboard or the pointer, and whether the button still stood in for the
// real trigger when it was pressed. A choice that moves the focus elsewhere keeps it there.
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useEffect, useRef, useState } from 'react';
import { describe, expect, it } from 'vitest';
import type { Chat } from '../../chat/contracts';
import { AutomationMenuContent } from '../../testing/pinSources';
import { SessionOptions } from './PinnedRows';
import { RowMenu } from './RowMenu';
import type { SessionRowOperations } from './sidebarRowMenus';

const MENU_WAIT = { timeout: 20_000 };

const session = { id: 's1', title: 'Accruals review', projectId: null } as unknown as Chat;

function operations(overrides: Partial<SessionRowOperations> = {}): SessionRowOperations {
  return {
    pinning: new Set(),
    togglePin: () => undefined,
    rename: () => undefined,
    remove: () => undefined,
    projects: [],
    projectsError: false,
    isChangingProject: false,
    changeProject: () => undefined,
    removeFromProject: () => undefined,
    ...overrides,
  };
}

const rows = [
  {
    name: 'a session row',
    testId: 'session-options',
    render: () => <SessionOptions session={session} pinned={false} showPinItem operations={operations()} testId="session-options" />,
  },
  {
    name: 'a pinned automation row',
    testId: 'automation-options',
    render: () => (
      <RowMenu name="Nightly import" testId="automation-options">
        <AutomationMenuContent automationId="a1" pinning={false} onTogglePin={() => undefined} onEditDetails={() => undefined} />
      </RowMenu>
    ),
  },
];

const optionsButton = (testId: string) => screen.getByTestId(testId);

/** Opens the row's menu and waits for its first item to hold the focus (the keyboard) or for it to show (the pointer). */
async function openMenu(testId: string, how: 'keyboard' | 'pointer') {
  if (how === 'keyboard') {
    act(() => optionsButton(testId).focus());
    fireEvent.keyDown(optionsButton(testId), { key: 'Enter' });
    // Also on a first press, while the button still stands in for the trigger and the items' code loads.
    await waitFor(() => expect(document.activeElement).toBe(screen.queryAllByRole('menuitem')[0]), MENU_WAIT);
  } else {
    fireEvent.pointerDown(optionsButton(testId), { button: 0, pointerType: 'mouse' });
    await screen.findByRole('menu', undefined, MENU_WAIT);
  }
}

async function closeWithEscape(testId: string) {
  fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
  await waitFor(() => expect(screen.queryByRole('menu')).toBeNull(), MENU_WAIT);
  await waitFor(() => expect(document.activeElement).toBe(optionsButton(testId)), MENU_WAIT);
}

describe.each(rows)('$name', ({ testId, render: renderRow }) => {
  it.each(['keyboard', 'pointer'] as const)('gives the focus back to its options button when Escape closes a menu opened with the %s', async (how) => {
    render(<ul>{renderRow()}</ul>);
    await openMenu(testId, how);
    await closeWithEscape(testId);
    expect(optionsButton(testId)).toHaveAttribute('aria-expanded', 'false');

    // Again, now that the real trigger and the items are in: the key hands the focus to the first item.
    await openMenu(testId, 'keyboard');
    expect(document.activeElement).toHaveAttribute('role', 'menuitem');
    await closeWithEscape(testId);
  });
});

/** A field that takes the focus once mounted, as a dialog does that an item opens. */
function FieldFocusedOnMount() {
  const field = useRef<HTMLInputElement>(null);
  useEffect(() => field.current?.focus(), []);
  return <input ref={field} aria-label="New name" />;
}

/** A session row whose rename opens a field in the same update that closes the menu. */
function RowWithRenameField() {
  const [renaming, setRenaming] = useState(false);
  return (
    <>
      <ul>
        <SessionOptions session={session} pinned={false} showPinItem operations={operations({ rename: () => setRenaming(true) })} testId="session-options" />
      </ul>
      {renaming ? <FieldFocusedOnMount /> : null}
    </>
  );
}

describe('a session row', () => {
  it('leaves the focus where a choice put it', async () => {
    render(<RowWithRenameField />);
    await openMenu('session-options', 'keyboard');
    fireEvent.click(screen.getByTestId('sidebar-session-rename-s1'));
    const field = await screen.findByRole('textbox', { name: 'New name' }, MENU_WAIT);
    await waitFor(() => expect(screen.queryByRole('menu')).toBeNull(), MENU_WAIT);
    // The menu's return of the focus runs a moment after it goes: give it that moment before looking.
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(document.activeElement).toBe(field);
  });
});
