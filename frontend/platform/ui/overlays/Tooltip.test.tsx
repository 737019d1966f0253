import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { TimestampWithTooltip, TruncatedText } from './Tooltip';

function setWidths(element: HTMLElement, content: number, box: number) {
  Object.defineProperty(element, 'scrollWidth', { configurable: true, value: content });
  Object.defineProperty(element, 'clientWidth', { configurable: true, value: box });
}

/** Lets the tooltip code that the first tooltip asked for arrive. */
async function tooltipCodeIn() {
  await act(async () => {
    await import('./tooltipParts');
  });
}

describe('TruncatedText', () => {
  // No text measuring in the test document: the box sizes decide.
  beforeEach(() => {
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
    return () => vi.restoreAllMocks();
  });

  it.each([
    { name: 'opens its tooltip when the text is cut', content: 300, isShown: true },
    { name: 'stays closed when the text fits', content: 100, isShown: false },
  ])('$name', async ({ content, isShown }) => {
    render(<TruncatedText text="Quarterly revenue forecast" as="p" />);
    const text = screen.getByText('Quarterly revenue forecast');
    expect(text.tagName).toBe('P');
    expect(text).toHaveAttribute('data-truncated-text');
    setWidths(text, content, 100);
    fireEvent.focus(text);
    await tooltipCodeIn();
    if (isShown) expect(await screen.findByRole('tooltip')).toHaveTextContent('Quarterly revenue forecast');
    else expect(screen.queryByRole('tooltip')).toBeNull();
  });
});

describe('TimestampWithTooltip', () => {
  it('shows the short form in a time element and the full form in its tooltip', async () => {
    render(<TimestampWithTooltip value="2024-03-05T14:07:09" />);
    const time = screen.getByText(/Mar 05/);
    expect(time.tagName).toBe('TIME');
    expect(time).toHaveAttribute('datetime', '2024-03-05T14:07:09');
    fireEvent.focus(time);
    expect(await screen.findByRole('tooltip')).toHaveTextContent(/Tuesday, March 5, 2024/);
  });
});

describe('a tooltip met before its code is in', () => {
  // A fresh copy of the tooltip modules for each case, so that the code is not in yet.
  async function freshTooltip() {
    vi.resetModules();
    const module = await import('./Tooltip');
    const { Tooltip, TooltipContent, TooltipProvider, TooltipTrigger } = module;
    render(
      <TooltipProvider delayDuration={0}>
        <Tooltip>
          <TooltipTrigger asChild>
            <button type="button">Attach</button>
          </TooltipTrigger>
          <TooltipContent>Attach files</TooltipContent>
        </Tooltip>
        <button type="button">Send</button>
      </TooltipProvider>,
    );
    return screen.getByRole('button', { name: 'Attach' });
  }

  it.each([
    { meeting: 'a hover', meet: (trigger: HTMLElement) => fireEvent.pointerMove(trigger, { pointerType: 'mouse' }) },
    { meeting: 'the focus', meet: (trigger: HTMLElement) => trigger.focus() },
  ])('shows its text after $meeting on the stand-in trigger', async ({ meet }) => {
    const trigger = await freshTooltip();
    expect(screen.queryByRole('tooltip')).toBeNull();
    meet(trigger);
    expect(await screen.findByRole('tooltip')).toHaveTextContent('Attach files');
  });

  it('keeps the focus on the trigger when the real trigger takes the stand-in place', async () => {
    const standIn = await freshTooltip();
    standIn.focus();
    await screen.findByRole('tooltip');
    const trigger = screen.getByRole('button', { name: 'Attach' });
    expect(trigger).not.toBe(standIn);
    expect(trigger).toHaveFocus();
    // The real trigger now follows the focus: leaving it closes the tooltip.
    fireEvent.keyDown(trigger, { key: 'Escape' });
    await vi.waitFor(() => expect(screen.queryByRole('tooltip')).toBeNull());
  });

  it('leaves the focus where the member moved it before the code came', async () => {
    const standIn = await freshTooltip();
    standIn.focus();
    const send = screen.getByRole('button', { name: 'Send' });
    send.focus();
    await tooltipCodeIn();
    expect(send).toHaveFocus();
  });
});
