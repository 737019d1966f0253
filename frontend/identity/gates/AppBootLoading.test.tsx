import { render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ThemeProvider } from '../../platform/appearance';
import { whenIdle } from '../../platform/routing';
import { holdIdlePeriods } from '../../testing/idlePeriods';
import { AppBootLoading } from './AppBootLoading';

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('the loading screen', () => {
  it('holds the preloads asked for at idle while it shows, also when one screen follows another, and lets them run once it goes', () => {
    const { waiting, idlePeriod } = holdIdlePeriods();
    const ran: string[] = [];
    // The session gate's screen, then the organization gate's in its place (one commit).
    const screenOf = (gate: string) => (
      <ThemeProvider userId={null}>
        <AppBootLoading key={gate} />
      </ThemeProvider>
    );
    const view = render(screenOf('session'));
    whenIdle(() => ran.push('preload'), 2000, { holdWhileCovered: true });
    // The page's own idle steps are not held.
    whenIdle(() => ran.push('step'));
    expect(waiting.size).toBe(1);
    idlePeriod();
    expect(ran).toEqual(['step']);
    view.rerender(screenOf('organization'));
    expect(waiting.size).toBe(0);

    view.unmount();
    expect(waiting.size).toBe(1);
    idlePeriod();
    expect(ran).toEqual(['step', 'preload']);
  });
});
