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
 * Waits for the page's running finite animations (a sidebar sliding in, a card fading in) to end,
 * so that colours are measured as they settle and not mid-fade. Endless ones (spinners) are skipped.
 */
async function finiteAnimationsSettled(page: Page): Promise<void> {
  await page.evaluate(async () => {
    const finite = document.getAnimations().filter((animation) => animation.effect?.getComputedTiming().iterations !== Infinity);
    const settled = Promise.all(finite.map((animation) => animation.finished.catch(() => undefined)));
    await Promise.race([settled, new Promise((resolve) => setTimeout(resolve, 3_000))]);
  });
}
