import { fireEvent, render, screen } from '@testing-library/react';
import { createRef } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { Button } from './Button';
import { ToggleGroup, ToggleGroupItem } from './ToggleGroup';

describe('Button', () => {
  it('with asChild renders its child only, merging classes (the child’s win), chaining handlers and passing the reference', () => {
    const order: string[] = [];
    // The reference reaches the child element, whatever its kind.
    const ref = createRef<HTMLButtonElement>();
    render(
      <Button asChild variant="outline" size="sm" className="px-5" ref={ref} onClick={() => order.push('button')} data-testid="target">
        <a href="/settings" className="h-7" onClick={(event) => {
          event.preventDefault();
          order.push('link');
        }}>
          Settings
        </a>
      </Button>,
    );
    const link = screen.getByRole('link', { name: 'Settings' });
    expect(screen.queryByRole('button')).toBeNull();
    expect(link).toHaveAttribute('data-slot', 'button');
    expect(link).toHaveAttribute('data-testid', 'target');
    expect(link.className.split(' ')).toEqual(expect.arrayContaining(['h-7', 'px-5', 'border-input']));
    expect(link.className.split(' ')).not.toContain('h-8');
    fireEvent.click(link);
    expect(order).toEqual(['link', 'button']);
    expect(ref.current).toBe(link);
  });

  it('passes attributes and its reference to the button element', () => {
    const ref = createRef<HTMLButtonElement>();
    const onClick = vi.fn();
    render(
      <Button ref={ref} aria-label="Save" onClick={onClick} disabled>
        Save
      </Button>,
    );
    const button = screen.getByRole('button', { name: 'Save' });
    expect(ref.current).toBe(button);
    expect(button).toBeDisabled();
  });
});

describe('ToggleGroupItem', () => {
  it('is a plain button unless told otherwise, and marks its selection', () => {
    const onSubmit = vi.fn((event: Event) => {
      event.preventDefault();
    });
    render(
      <form onSubmit={(event) => onSubmit(event.nativeEvent)}>
        <ToggleGroup aria-label="View">
          <ToggleGroupItem isSelected>Grid</ToggleGroupItem>
          <ToggleGroupItem>List</ToggleGroupItem>
          <ToggleGroupItem type="submit">Apply</ToggleGroupItem>
        </ToggleGroup>
      </form>,
    );
    const grid = screen.getByRole('button', { name: 'Grid' });
    expect(grid).toHaveAttribute('type', 'button');
    expect(grid).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByRole('button', { name: 'List' })).toHaveAttribute('aria-pressed', 'false');
    fireEvent.click(grid);
    expect(onSubmit).not.toHaveBeenCalled();
    const apply = screen.getByRole('button', { name: 'Apply' });
    expect(apply).toHaveAttribute('type', 'submit');
    fireEvent.click(apply);
    expect(onSubmit).toHaveBeenCalledTimes(1);
  });

  it('takes the compact sizes from its group', () => {
    render(
      <ToggleGroup density="compact" aria-label="View">
        <ToggleGroupItem isIconOnly aria-label="Grid" />
        <ToggleGroupItem>List</ToggleGroupItem>
      </ToggleGroup>,
    );
    expect(screen.getByRole('button', { name: 'Grid' }).className.split(' ')).toContain('size-6');
    expect(screen.getByRole('button', { name: 'List' }).className.split(' ')).toContain('h-6');
    expect(screen.getByRole('group', { name: 'View' }).tagName).toBe('FIELDSET');
  });
});
