// The accessibility check of every page that the browser tests open: axe-core over the whole
// document, failing on serious or critical violations with one line per offending element.
import { AxeBuilder } from '@axe-core/playwright';
import type { Page } from 'playwright-core';

const FAILING_IMPACTS = new Set(['serious', 'critical']);

/** Lines naming each serious or critical violation on the page as it stands; empty when none. */
export async function seriousAccessibilityViolations(page: Page): Promise<string[]> {
  await finiteAnimationsSettled(page);
  const results = await new AxeBuilder({ page }).analyze();
  return results.violations
    .filter((violation) => FAILING_IMPACTS.has(violation.impact ?? ''))
    .flatMap((violation) =>
      violation.nodes.map((node) => `${violation.id} (${violation.impact ?? ''}) at ${node.target.join(' ')}: ${node.failureSummary ?? violation.help}`),
    );
}

/**
 * Waits until the page has run no finite animation (a sidebar sliding in, a card fading in) for a
 * moment, so that colours are measured as they settle and not mid-fade; content that mounts late
 * can start a new one. Endless ones (spinners) are skipped. Gives up after three seconds.
 */
async function finiteAnimationsSettled(page: Page): Promise<void> {
  await page.evaluate(async () => {
    const running = () =>
      document.getAnimations().filter((animation) => animation.playState === 'running' && animation.effect?.getComputedTiming().iterations !== Infinity);
    const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
    const giveUpAt = performance.now() + 3_000;
    let quietChecks = 0;
    while (quietChecks < 2 && performance.now() < giveUpAt) {
      const now = running();
      quietChecks = now.length === 0 ? quietChecks + 1 : 0;
      await Promise.race([Promise.all(now.map((animation) => animation.finished.catch(() => undefined))), pause(100)]);
    }
  });
}
