// The accessibility check of every page that the browser tests open: axe-core over the whole
// document, failing on serious or critical violations with one line per offending element.
import { AxeBuilder } from '@axe-core/playwright';
import type { Page } from 'playwright-core';

const FAILING_IMPACTS = new Set(['serious', 'critical']);

/**
 * Lines naming each serious or critical violation on the page as it stands; empty when none.
 * `exclude` leaves out elements by selector: a sandboxed frame without scripts, whose content is
 * not the client's own and which the checker cannot enter (it would wait on it for ever).
 */
export async function seriousAccessibilityViolations(page: Page, { exclude = [] }: { exclude?: string[] } = {}): Promise<string[]> {
  await finiteAnimationsSettled(page);
  const builder = new AxeBuilder({ page });
  for (const selector of exclude) builder.exclude(selector);
  const results = await builder.analyze();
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
