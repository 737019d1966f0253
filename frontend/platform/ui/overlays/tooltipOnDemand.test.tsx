// Tooltips load their code on demand: before it is in, a trigger is its plain element; as it comes,
// the real trigger takes the element's place with the focus, and the regions below the provider stay.
import { act, fireEvent, render, screen } from '@testing-library/react';
import { useEffect, type ReactNode } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { TooltipProvider, tooltipsOnDemand } from './Tooltip';

// The code arrives when the test lets it.
let arrive: () => void = () => undefined;
const { load: loadTooltips, Tooltip, TooltipContent, TooltipTrigger } = tooltipsOnDemand(async () => {
  await new Promise<void>((resolve) => (arrive = resolve));
  return import('./tooltipParts');
});

describe('tooltips whose code loads on demand', () => {
  it('draws plain triggers until the code is in, keeps the focus and the wrapped region as it comes, then opens', async () => {
    const regionMounts = vi.fn();
    const press = vi.fn();
    function Region({ children }: { children: ReactNode }) {
      useEffect(() => {
        regionMounts();
      }, []);
      return <nav>{children}</nav>;
    }
    render(
      <TooltipProvider delayDuration={300}>
        <Region>
          <Tooltip>
            <TooltipTrigger asChild>
              <button type="button" className="icon" onClick={press}>
                Search
              </button>
            </TooltipTrigger>
            <TooltipContent>Search everything</TooltipContent>
          </Tooltip>
          <Tooltip>
            <TooltipTrigger>Help</TooltipTrigger>
            <TooltipContent>Open the help</TooltipContent>
          </Tooltip>
        </Region>
      </TooltipProvider>,
    );
    const standIn = screen.getByRole('button', { name: 'Search' });
    expect(standIn).toHaveAttribute('data-state', 'closed');
    expect(standIn).toHaveClass('icon');
    expect(standIn).not.toHaveAttribute('aria-describedby');
    expect(screen.getByRole('button', { name: 'Help' })).toHaveAttribute('data-state', 'closed');
    fireEvent.click(standIn);
    expect(press).toHaveBeenCalledOnce();
    standIn.focus();
    expect(screen.queryByRole('tooltip')).toBeNull();

    await act(async () => {
      arrive();
      await loadTooltips();
    });
    const trigger = screen.getByRole('button', { name: 'Search' });
    expect(trigger).toHaveFocus();
    expect(regionMounts).toHaveBeenCalledOnce();
    // The focus that came with the code shows the tooltip, as a focus on the real trigger does.
    expect(await screen.findByRole('tooltip')).toHaveTextContent('Search everything');
    expect(trigger).toHaveAttribute('aria-describedby');
    fireEvent.click(trigger);
    expect(press).toHaveBeenCalledTimes(2);
  });
});
