import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { DialogSurface } from './Dialog';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from './DropdownMenu';
import { Popover, PopoverContent, PopoverTrigger } from './Popover';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from './Select';

function OpenSelect({ container }: { container?: HTMLElement | null }) {
  return (
    <Select open value="b">
      <SelectTrigger aria-label="Colour">
        <SelectValue />
      </SelectTrigger>
      <SelectContent container={container}>
        <SelectItem value="a">Amber</SelectItem>
        <SelectItem value="b" description="Calm">
          Blue
        </SelectItem>
      </SelectContent>
    </Select>
  );
}

function OpenMenu() {
  return (
    <DropdownMenu open modal={false}>
      <DropdownMenuTrigger>Actions</DropdownMenuTrigger>
      <DropdownMenuContent>
        <DropdownMenuItem>Rename</DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

const dialogElement = () => document.querySelector('dialog');

describe('popups inside a dialog', () => {
  it('renders a select popup into the dialog element', () => {
    render(
      <DialogSurface aria-label="Settings" open>
        <OpenSelect />
      </DialogSurface>,
    );
    const listbox = screen.getByRole('listbox');
    expect(dialogElement()?.contains(listbox)).toBe(true);
    expect(screen.getByRole('option', { name: /Blue/ })).toHaveAttribute('data-value', 'b');
  });

  // Menus and popovers load their code on demand: one rendered open shows once the code is in.
  it('renders a dropdown menu into the dialog element', async () => {
    render(
      <DialogSurface aria-label="Settings" open>
        <OpenMenu />
      </DialogSurface>,
    );
    expect(dialogElement()?.contains(await screen.findByRole('menu'))).toBe(true);
  });

  it('renders a popover into the dialog element, and into the body outside one', async () => {
    const popover = (
      <Popover open>
        <PopoverTrigger>Icon</PopoverTrigger>
        <PopoverContent aria-label="Icon picker">Icons</PopoverContent>
      </Popover>
    );
    const { unmount } = render(
      <DialogSurface aria-label="Settings" open>
        {popover}
      </DialogSurface>,
    );
    expect(dialogElement()?.contains(await screen.findByRole('dialog', { name: 'Icon picker' }))).toBe(true);
    unmount();
    render(popover);
    expect(screen.getByRole('dialog', { name: 'Icon picker' }).closest('dialog')).toBeNull();
  });

  it('renders into the body outside a dialog, and into a container the select names', async () => {
    const { unmount } = render(<OpenMenu />);
    expect((await screen.findByRole('menu')).parentElement?.parentElement).toBe(document.body);
    unmount();
    const target = document.createElement('div');
    document.body.append(target);
    render(
      <DialogSurface aria-label="Settings" open>
        <OpenSelect container={target} />
      </DialogSurface>,
    );
    expect(target.contains(screen.getByRole('listbox'))).toBe(true);
    target.remove();
  });
});
