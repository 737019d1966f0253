import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { AutonomyLevelControl } from './AutonomyLevelControl';

describe('the permission control', () => {
  it('names the level, keeps the budget on a new level and does nothing for the current one', async () => {
    const onChange = vi.fn();
    render(<AutonomyLevelControl settings={{ level: 'supervised', budget: 7 }} locked={false} onChange={onChange} />);
    const button = screen.getByRole('button', { name: 'Agent permissions: Ask before changes' });
    fireEvent.pointerDown(button, { button: 0, ctrlKey: false, pointerType: 'mouse' });
    fireEvent.click(await screen.findByRole('menuitem', { name: /Ask before changes/ }, { timeout: 10_000 }));
    expect(onChange).not.toHaveBeenCalled();

    fireEvent.pointerDown(screen.getByRole('button', { name: 'Agent permissions: Ask before changes' }), { button: 0, ctrlKey: false, pointerType: 'mouse' });
    fireEvent.click(await screen.findByRole('menuitem', { name: /Full access/ }, { timeout: 10_000 }));
    expect(onChange).toHaveBeenCalledWith('full_access', 7);
  });

  it('is disabled with the reason while locked', () => {
    render(<AutonomyLevelControl settings={{ level: 'full_access', budget: 1 }} locked onChange={vi.fn()} />);
    const button = screen.getByRole('button', { name: 'Agent permissions: Full access' });
    expect(button).toBeDisabled();
    expect(button).toHaveAttribute('title', 'Wait for the turn to finish before changing permissions');
  });
});
