import { render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { onDemandModule } from './onDemandModule';

function Greeting({ name }: { name: string }) {
  return <p>Hello {name}</p>;
}
const LOAD_FAILURE = 'Failed to fetch dynamically imported module: /assets/greeting-1.js';

afterEach(() => {
  vi.restoreAllMocks();
});

describe('onDemandModule', () => {
  it('shows a notice with a reload when the code fails to load, and the next view loads it again', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const importModule = vi
      .fn<() => Promise<{ Greeting: typeof Greeting }>>()
      .mockRejectedValueOnce(new TypeError(LOAD_FAILURE))
      .mockResolvedValue({ Greeting });
    const greeting = onDemandModule(importModule);
    const GreetingOnDemand = greeting.view((module) => module.Greeting);

    const first = render(<GreetingOnDemand name="Ada" />);
    expect(await screen.findByText('This part of the page could not be loaded')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Reload' })).toBeEnabled();
    first.unmount();

    render(<GreetingOnDemand name="Grace" />);
    expect(await screen.findByText('Hello Grace')).toBeInTheDocument();
    expect(screen.queryByTestId('on-demand-load-failed')).toBeNull();
    expect(importModule).toHaveBeenCalledTimes(2);
  });

  it('loads the module once however many views and preloads ask for it', async () => {
    const importModule = vi.fn(() => Promise.resolve({ Greeting }));
    const greeting = onDemandModule(importModule);
    const GreetingOnDemand = greeting.view((module) => module.Greeting);
    greeting.preload();
    render(
      <>
        <GreetingOnDemand name="Ada" />
        <GreetingOnDemand name="Grace" />
      </>,
    );
    expect(await screen.findByText('Hello Ada')).toBeInTheDocument();
    expect(screen.getByText('Hello Grace')).toBeInTheDocument();
    expect(importModule).toHaveBeenCalledOnce();
  });
});
