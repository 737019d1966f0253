import { fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { AgentRunEffort } from '../runs/agentRunTypes';
import { EffortSlider } from './EffortSlider';
import { EFFORT_LEVELS } from './effort';
import { ModelEffortSelector, type ModelEffortSelectorProps } from './ModelEffortSelector';
import type { AgentModelCatalog } from './useAgentModels';

const CATALOG: AgentModelCatalog = {
  defaultModelId: 'deep',
  models: [
    { id: 'deep', label: 'Deep', provider: 'anthropic' },
    { id: 'quick', label: 'Quick', provider: 'gemini' },
    { id: 'trial', label: 'Trial', provider: 'fake', audience: 'staff' },
  ],
};

function renderSelector(props: Partial<ModelEffortSelectorProps> = {}) {
  const handlers = { onChange: vi.fn(), onEffortChange: vi.fn() };
  const all: ModelEffortSelectorProps = { catalog: CATALOG, value: 'deep', effort: 'medium', locked: false, ...handlers, ...props };
  const view = render(<ModelEffortSelector {...all} />);
  return { ...handlers, rerender: (next: Partial<ModelEffortSelectorProps>) => view.rerender(<ModelEffortSelector {...all} {...next} />) };
}

async function openMenu(name: RegExp) {
  fireEvent.click(screen.getByRole('button', { name }));
  return screen.findByRole('slider', { name: 'Inference effort' }, { timeout: 10_000 });
}

describe('the model and effort selector', () => {
  it.each([
    ['a catalog that failed', 'error' as const, 'deep', 'Could not load models'],
    ['a catalog still loading', null, 'deep', 'Loading models…'],
    ['no chosen model yet', CATALOG, null, 'Loading models…'],
  ])('shows only its state for %s', (_, catalog, value, text) => {
    renderSelector({ catalog, value });
    expect(screen.getByText(text)).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /Choose model and inference effort/ })).toBeNull();
  });

  it('shows "High" and three steps for "xhigh" on a three-level provider, and "Extra high" again on a five-level one', async () => {
    const view = renderSelector({ value: 'quick', effort: 'xhigh' });
    const slider = await openMenu(/^Choose model and inference effort, Quick, High$/);
    expect(slider).toHaveAttribute('aria-valuemax', '2');
    expect(slider).toHaveAttribute('aria-valuetext', 'High: Deeper reasoning for complex work');

    view.rerender({ value: 'deep', effort: 'xhigh' });
    expect(screen.getByRole('button', { name: 'Choose model and inference effort, Deep, Extra high' })).toBeInTheDocument();
    expect(screen.getByRole('slider', { name: 'Inference effort' })).toHaveAttribute('aria-valuemax', '4');
  });

  it('offers the models in order with the staff badge, and a choice keeps the menu open', async () => {
    const { onChange } = renderSelector();
    await openMenu(/Deep, Medium/);
    const entries = screen.getAllByRole('button').filter((button) => button.hasAttribute('aria-pressed'));
    expect(entries.map((entry) => entry.textContent)).toEqual(['Deep', 'Quick', 'TrialStaff']);
    fireEvent.click(entries[0]!);
    expect(onChange).not.toHaveBeenCalled();
    fireEvent.click(entries[1]!);
    expect(onChange).toHaveBeenCalledWith('quick');
    expect(screen.getByRole('slider', { name: 'Inference effort' })).toBeInTheDocument();
  });

  it('says when the chat\'s model left the catalog, and offers the short list', async () => {
    renderSelector({ value: 'retired', effort: 'max' });
    expect(screen.getByRole('alert')).toHaveTextContent('The previous model is no longer available.');
    const slider = await openMenu(/No model, High$/);
    expect(slider).toHaveAttribute('aria-valuemax', '2');
  });

  it('is disabled with the reason while locked', () => {
    renderSelector({ locked: true });
    const button = screen.getByRole('button', { name: /Choose model and inference effort/ });
    expect(button).toBeDisabled();
    expect(button).toHaveAttribute('title', 'Wait for the turn to finish before changing model or effort');
  });
});

describe('the effort slider', () => {
  it.each([
    ['Home picks the first level', 'high', 'Home', 'low'],
    ['End picks the last level', 'medium', 'End', 'max'],
    ['Arrow Left goes one lower', 'high', 'ArrowLeft', 'medium'],
    ['Arrow Up goes one higher', 'high', 'ArrowUp', 'xhigh'],
    ['Arrow Up at the last level changes nothing', 'max', 'ArrowUp', null],
    ['Arrow Down at the first level changes nothing', 'low', 'ArrowDown', null],
  ])('%s', (_, effort, key, expected) => {
    const onChange = vi.fn();
    const outside = vi.fn();
    render(
      <div onKeyDown={outside}>
        <EffortSlider levels={EFFORT_LEVELS} value={effort as AgentRunEffort} disabled={false} onChange={onChange} />
      </div>,
    );
    fireEvent.keyDown(screen.getByRole('slider', { name: 'Inference effort' }), { key });
    if (expected === null) expect(onChange).not.toHaveBeenCalled();
    else expect(onChange).toHaveBeenCalledWith(expected);
    // No key press leaves the slider for the menu around it.
    expect(outside).not.toHaveBeenCalled();
  });

  it('picks the level under a pointer at 60 % of a five-level track', async () => {
    const { onEffortChange } = renderSelector({ effort: 'low' });
    const slider = await openMenu(/Deep/);
    const track = slider.firstElementChild as HTMLElement;
    track.getBoundingClientRect = () => ({ left: 100, width: 200, top: 0, right: 300, bottom: 6, height: 6, x: 100, y: 0, toJSON: () => ({}) });
    const capture = vi.fn();
    slider.setPointerCapture = capture;
    fireEvent.pointerDown(slider, { button: 0, pointerId: 1, clientX: 220 });
    expect(onEffortChange).toHaveBeenCalledWith('high');
    expect(capture).toHaveBeenCalledWith(1);
  });

  it('titles a dot per level', async () => {
    renderSelector({ value: 'quick' });
    const slider = await openMenu(/Quick/);
    expect([...slider.querySelectorAll('[title]')].map((dot) => dot.getAttribute('title'))).toEqual(['Low', 'Medium', 'High']);
    expect(within(slider.parentElement!).queryByText('Extra high')).toBeNull();
  });
});
