// Menus and popovers load their code on demand: a press on the trigger before the code is in opens
// the overlay once it arrives.
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Activity, createContext, use, useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from './DropdownMenu';
import { Popover, PopoverContent, PopoverTrigger } from './Popover';
import { StandInTrigger, onDemandParts } from './onDemandParts';
import * as popoverPartsModule from './popoverParts';

function ControlledPopover({ onOpenChange }: { onOpenChange: (open: boolean) => void }) {
  const [open, setOpen] = useState(false);
  return (
    <Popover
      open={open}
      onOpenChange={(next) => {
        onOpenChange(next);
        setOpen(next);
      }}
    >
      <PopoverTrigger>Icon</PopoverTrigger>
      <PopoverContent aria-label="Icon picker">Icons</PopoverContent>
    </Popover>
  );
}

/** A menu that stays a stand-in until its trigger is approached, with one item. */
function renderDeferredActionsMenu() {
  render(
    <DropdownMenu deferred>
      <DropdownMenuTrigger>Actions</DropdownMenuTrigger>
      <DropdownMenuContent>
        <DropdownMenuItem>Rename</DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>,
  );
}

/** Runs the walk with a fresh copy of the menu whose code comes only when the walk lets it. */
async function withMenuCodeHeld(walk: (menu: typeof import('./DropdownMenu'), arrive: () => void) => Promise<void>) {
  let arrive: () => void = () => undefined;
  const arrived = new Promise<void>((resolve) => (arrive = resolve));
  vi.resetModules();
  vi.doMock('./dropdownMenuParts', async (importOriginal) => {
    await arrived;
    return importOriginal();
  });
  try {
    await walk(await import('./DropdownMenu'), arrive);
  } finally {
    vi.doUnmock('./dropdownMenuParts');
  }
}

describe('overlays whose code loads on demand', () => {
  it('opens a menu pressed before its code is in, as the real menu that selects its items', async () => {
    const select = vi.fn();
    render(
      <DropdownMenu>
        <DropdownMenuTrigger>Actions</DropdownMenuTrigger>
        <DropdownMenuContent>
          <DropdownMenuItem onSelect={select}>Rename</DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>,
    );
    const trigger = screen.getByRole('button', { name: 'Actions' });
    expect(trigger).toHaveAttribute('aria-haspopup', 'menu');
    fireEvent.pointerDown(trigger, { button: 0, pointerType: 'mouse' });
    const item = await screen.findByRole('menuitem', { name: 'Rename' });
    // The real trigger took the stand-in's place (the open menu hides the rest of the page).
    expect(screen.getByRole('button', { name: 'Actions', hidden: true })).toHaveAttribute('aria-expanded', 'true');
    fireEvent.click(item);
    expect(select).toHaveBeenCalledOnce();
  });

  it('opens a controlled popover clicked before its code is in, telling its owner', async () => {
    const onOpenChange = vi.fn();
    render(<ControlledPopover onOpenChange={onOpenChange} />);
    fireEvent.click(screen.getByRole('button', { name: 'Icon' }));
    expect(onOpenChange).toHaveBeenCalledWith(true);
    expect(await screen.findByRole('dialog', { name: 'Icon picker' })).toHaveTextContent('Icons');
  });

  it('keeps a page hidden behind the loading screen whole when the code arrives before its overlay parts render', async () => {
    let arrive: (parts: typeof popoverPartsModule) => void = () => undefined;
    const parts = onDemandParts(() => new Promise<typeof popoverPartsModule>((resolve) => (arrive = resolve)));
    const Root = parts.root('PopoverRoot');
    const Content = parts.openPart('PopoverContent');
    function Trigger() {
      const loaded = parts.useParts();
      return loaded ? <loaded.PopoverTrigger>Icon</loaded.PopoverTrigger> : <StandInTrigger popup="dialog">Icon</StandInTrigger>;
    }
    // The trigger and the content render only after the code came, while the root (one element for
    // the page's life) renders nothing again.
    const Late = createContext(false);
    function LateParts() {
      return use(Late) ? (
        <>
          <Trigger />
          <Content aria-label="Icon picker">Icons</Content>
        </>
      ) : null;
    }
    const overlay = (
      <Root>
        <LateParts />
      </Root>
    );
    const page = (mode: 'hidden' | 'visible', late: boolean) => (
      <Late value={late}>
        <Activity mode={mode}>{overlay}</Activity>
      </Late>
    );

    const { rerender } = render(page('hidden', false));
    await act(async () => {
      arrive(popoverPartsModule);
      await parts.load();
    });
    rerender(page('hidden', true));
    rerender(page('visible', true));
    fireEvent.click(await screen.findByRole('button', { name: 'Icon' }));
    expect(await screen.findByRole('dialog', { name: 'Icon picker' })).toHaveTextContent('Icons');
  });

  it.each([
    ['pointed at', (trigger: HTMLElement) => fireEvent.pointerEnter(trigger), false],
    ['focused', (trigger: HTMLElement) => act(() => trigger.focus()), true],
  ])('keeps a deferred menu standing in with its code in until its trigger is %s', async (_name, approach, focused) => {
    // Another menu brings the code in.
    render(
      <DropdownMenu>
        <DropdownMenuTrigger>Warm</DropdownMenuTrigger>
      </DropdownMenu>,
    );
    await waitFor(() => expect(screen.getByRole('button', { name: 'Warm' })).toHaveAttribute('id'));
    renderDeferredActionsMenu();
    const standIn = screen.getByRole('button', { name: 'Actions' });
    // The stand-in has no id; the primitive's trigger has one, which its menu names.
    expect(standIn).not.toHaveAttribute('id');
    approach(standIn);
    const trigger = screen.getByRole('button', { name: 'Actions' });
    expect(trigger).not.toBe(standIn);
    expect(trigger).toHaveAttribute('id');
    // The focus the stand-in took stays on the trigger in its place.
    expect(document.activeElement === trigger).toBe(focused);
    fireEvent.keyDown(trigger, { key: 'Enter' });
    expect(await screen.findByRole('menuitem', { name: 'Rename' })).toBeInTheDocument();
  });

  it('opens a deferred menu pressed at once, without the pointer coming first', async () => {
    renderDeferredActionsMenu();
    fireEvent.pointerDown(screen.getByRole('button', { name: 'Actions' }), { button: 0, pointerType: 'touch' });
    expect(await screen.findByRole('menuitem', { name: 'Rename' })).toBeInTheDocument();
  });

  it.each(['Enter', ' ', 'ArrowDown'])(
    'hands the focus to the first enabled item of a menu opened with %j before its code is in, and not after a later press',
    async (key) => {
      await withMenuCodeHeld(async (menu, arrive) => {
        render(
          <menu.DropdownMenu modal={false}>
            <menu.DropdownMenuTrigger>Actions</menu.DropdownMenuTrigger>
            <menu.DropdownMenuContent>
              <menu.DropdownMenuItem disabled>Pin</menu.DropdownMenuItem>
              <menu.DropdownMenuItem>Rename</menu.DropdownMenuItem>
              <menu.DropdownMenuItem>Delete</menu.DropdownMenuItem>
            </menu.DropdownMenuContent>
          </menu.DropdownMenu>,
        );
        const standIn = screen.getByRole('button', { name: 'Actions' });
        act(() => standIn.focus());
        fireEvent.keyDown(standIn, { key });
        arrive();
        const rename = await screen.findByRole('menuitem', { name: 'Rename' });
        await waitFor(() => expect(rename).toHaveFocus());

        // Closed and opened again by the pointer: the menu itself holds the focus, as the primitive does.
        fireEvent.keyDown(rename, { key: 'Escape' });
        await waitFor(() => expect(screen.queryByRole('menu')).toBeNull());
        const trigger = screen.getByRole('button', { name: 'Actions' });
        fireEvent.pointerDown(trigger, { button: 0, pointerType: 'mouse' });
        const opened = await screen.findByRole('menu');
        await waitFor(() => expect(opened).toHaveFocus());
      });
    },
  );

  it('hands the focus the stand-in held to the real trigger when the code comes, so a key then opens the menu', async () => {
    await withMenuCodeHeld(async (menu, arrive) => {
      render(
        <menu.DropdownMenu>
          <menu.DropdownMenuTrigger>Actions</menu.DropdownMenuTrigger>
          <menu.DropdownMenuContent>
            <menu.DropdownMenuItem>Rename</menu.DropdownMenuItem>
          </menu.DropdownMenuContent>
        </menu.DropdownMenu>,
      );
      const standIn = screen.getByRole('button', { name: 'Actions' });
      standIn.focus();
      arrive();
      await waitFor(() => expect(screen.getByRole('button', { name: 'Actions' })).not.toBe(standIn));
      const trigger = screen.getByRole('button', { name: 'Actions' });
      expect(trigger).toHaveFocus();
      fireEvent.keyDown(trigger, { key: 'Enter' });
      expect(await screen.findByRole('menuitem', { name: 'Rename' })).toBeInTheDocument();
    });
  });
});
