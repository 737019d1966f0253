import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ChatTurnErrorBanner, StandaloneTurnBanner } from './ChatTurnBanners';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('the turn error banner', () => {
  it('holds "Retry" back for the wait the server asked for, counting down', () => {
    const onRetry = vi.fn();
    render(<ChatTurnErrorBanner error="Too many runs" retryAfterSeconds={75} onRetry={onRetry} />);
    expect(screen.getByTestId('chat-turn-error')).toHaveTextContent('Too many runs Try again in ~2 min.');
    expect(screen.getByTestId('chat-turn-retry-button')).toBeDisabled();
    act(() => {
      vi.advanceTimersByTime(15_000);
    });
    expect(screen.getByTestId('chat-turn-retry-wait')).toHaveTextContent('Try again in ~1 min.');
    act(() => {
      vi.advanceTimersByTime(59_000);
    });
    expect(screen.getByTestId('chat-turn-retry-wait')).toHaveTextContent('Try again in ~1 s.');
    expect(screen.getByTestId('chat-turn-retry-button')).toBeDisabled();
    act(() => {
      vi.advanceTimersByTime(1_000);
    });
    expect(screen.queryByTestId('chat-turn-retry-wait')).toBeNull();
    act(() => screen.getByTestId('chat-turn-retry-button').click());
    expect(onRetry).toHaveBeenCalledTimes(1);
  });

  it('tells a lost connection in the member\'s words and offers "Retry" at once', () => {
    render(<ChatTurnErrorBanner error="TypeError: Failed to fetch" retryAfterSeconds={null} onRetry={() => undefined} />);
    expect(screen.getByTestId('chat-turn-error')).toHaveTextContent(
      'Communication with the server was interrupted. The agent may still be running. Retry to check its status and reconnect.',
    );
    expect(screen.getByTestId('chat-turn-retry-button')).toBeEnabled();
  });
});

describe('the standalone banner', () => {
  it.each([
    { name: 'nothing while reconnecting', props: { isReconnecting: true, turnError: 'x', modelError: null, cancelledWithEffects: false }, shows: null },
    { name: 'the model error even while reconnecting', props: { isReconnecting: true, turnError: null, modelError: 'Model failed', cancelledWithEffects: false }, shows: 'chat-model-error' },
    { name: 'the model error before the turn error', props: { isReconnecting: false, turnError: 'Turn failed', modelError: 'Model failed', cancelledWithEffects: false }, shows: 'chat-model-error' },
    { name: 'the turn error', props: { isReconnecting: false, turnError: 'Turn failed', modelError: null, cancelledWithEffects: true }, shows: 'chat-turn-error' },
    { name: 'the notice after a stop with effects', props: { isReconnecting: false, turnError: null, modelError: null, cancelledWithEffects: true }, shows: 'chat-turn-notice' },
    { name: 'nothing otherwise', props: { isReconnecting: false, turnError: null, modelError: null, cancelledWithEffects: false }, shows: null },
  ])('shows $name', ({ props, shows }) => {
    const { container } = render(<StandaloneTurnBanner {...props} retryAfterSeconds={null} onRetry={() => undefined} />);
    const marked = container.querySelector('[data-testid]');
    expect(marked?.getAttribute('data-testid') ?? null).toBe(shows);
  });

  it('tells a failed run as the project chat does, with "Retry" held back for the wait', () => {
    const onRetry = vi.fn();
    const props = { isReconnecting: false, modelError: null, cancelledWithEffects: false, onRetry };
    const { rerender } = render(<StandaloneTurnBanner {...props} turnError="The agent run could not be completed" retryAfterSeconds={null} />);
    expect(screen.getByTestId('chat-turn-error')).toHaveTextContent(
      'The agent stopped before completing your request. The service did not provide a specific cause. Retry; if it happens again, report the issue.',
    );
    act(() => screen.getByTestId('chat-turn-retry-button').click());
    expect(onRetry).toHaveBeenCalledTimes(1);

    rerender(<StandaloneTurnBanner {...props} turnError="The model provider's quota is exhausted." retryAfterSeconds={30} />);
    expect(screen.getByTestId('chat-turn-error')).toHaveTextContent("The model provider's quota is exhausted. Try again in ~30 s.");
    expect(screen.getByTestId('chat-turn-retry-button')).toBeDisabled();
  });
});
