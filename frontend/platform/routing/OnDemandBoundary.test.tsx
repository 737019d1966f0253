import { render, screen } from '@testing-library/react';
import { Component, lazy, Suspense, type ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { isOnDemandLoadFailure, OnDemandBoundary } from './OnDemandBoundary';

const failingLoad = (message: string) =>
  lazy(() => Promise.reject(new TypeError(message)));

/** The boundary above, which sees what the on-demand boundary lets through. */
class Outer extends Component<{ children: ReactNode }, { message: string | null }> {
  override state = { message: null as string | null };

  static getDerivedStateFromError(error: Error): { message: string } {
    return { message: error.message };
  }

  override render(): ReactNode {
    return this.state.message === null ? this.props.children : <p>outer: {this.state.message}</p>;
  }
}

afterEach(() => {
  vi.restoreAllMocks();
});

describe('OnDemandBoundary', () => {
  it('shows a notice with a reload in place of a part whose code failed to load', async () => {
    const Part = failingLoad('Failed to fetch dynamically imported module: /assets/part-1.js');
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    render(
      <main>
        <h1>Chats</h1>
        <OnDemandBoundary>
          <Suspense fallback={null}>
            <Part />
          </Suspense>
        </OnDemandBoundary>
      </main>,
    );
    expect(await screen.findByText('This part of the page could not be loaded')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Reload' })).toBeEnabled();
    expect(screen.getByRole('heading', { name: 'Chats' })).toBeInTheDocument();
  });

  it('lets any other error go on up', async () => {
    const Part = failingLoad('x is not a function');
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    render(
      <Outer>
        <OnDemandBoundary>
          <Suspense fallback={null}>
            <Part />
          </Suspense>
        </OnDemandBoundary>
      </Outer>,
    );
    expect(await screen.findByText('outer: x is not a function')).toBeInTheDocument();
    expect(screen.queryByTestId('on-demand-load-failed')).toBeNull();
  });

  it.each([
    ['Failed to fetch dynamically imported module: http://app.test/assets/chat-1.js', true],
    ['error loading dynamically imported module: http://app.test/assets/chat-1.js', true],
    ['Importing a module script failed.', true],
    ['Unable to preload CSS for /assets/decisionViews-1.css', true],
    ['x is not a function', false],
    ['', false],
  ])('tells a failed load from any other error: %j', (message, expected) => {
    expect(isOnDemandLoadFailure(new TypeError(message))).toBe(expected);
    expect(isOnDemandLoadFailure(message)).toBe(expected);
  });
});
