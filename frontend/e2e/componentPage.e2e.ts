// The component page of the development server in Chromium: screenshots of every component in
// both themes and packages for a reviewer, and the token and motion rules that only a real
// browser can show. Screenshots go to QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { composite, contrastRatio, parseComputedColor } from './support/contrast';
import { openDevelopmentPage, type DevelopmentPage } from './support/developmentPages';

const PAGE_PATH = '/dev/platform/componentPage/index.html';
const PREVIEW_NAMES = ['classic-light', 'classic-dark', 'graphite-light', 'graphite-dark'];

let devPage: DevelopmentPage;
let browser: Browser;
let pageUrl: string;
let screenshotDir: string;

beforeAll(async () => {
  devPage = await openDevelopmentPage(PAGE_PATH);
  browser = devPage.browser;
  pageUrl = devPage.pageUrl;
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-component-page-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`component page screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await devPage.close();
});

async function openPage(options: { colorScheme?: 'light' | 'dark'; reducedMotion?: 'reduce' | 'no-preference' } = {}): Promise<Page> {
  const context = await browser.newContext({
    viewport: { width: 1840, height: 1200 },
    colorScheme: options.colorScheme ?? 'light',
    reducedMotion: options.reducedMotion ?? 'no-preference',
  });
  const page = await context.newPage();
  await page.goto(pageUrl);
  await page.locator('[data-preview-name="graphite-dark"] [data-slot="calendar"]').first().waitFor();
  await page.evaluate(() => document.fonts.ready.then(() => undefined));
  return page;
}

describe('the component page', () => {
  it('shows every component in both themes and packages, and saves the screenshots', async () => {
    const page = await openPage({ reducedMotion: 'reduce' });
    await page.screenshot({ path: join(screenshotDir, 'page-light.png'), fullPage: true });
    for (const name of PREVIEW_NAMES) {
      await page.locator(`[data-preview-name="${name}"]`).screenshot({ path: join(screenshotDir, `preview-${name}.png`) });
    }
    // The previews draw their own tokens whatever the page shows, and choose artwork by theme. The
    // values are those of the built style sheet, whose minifier writes numbers short.
    const previews = await page.evaluate(() =>
      Array.from(document.querySelectorAll<HTMLElement>('[data-preview-name]')).map((element) => ({
        name: element.dataset.previewName,
        background: getComputedStyle(element).getPropertyValue('--background').trim(),
        stIdle: getComputedStyle(element).getPropertyValue('--st-idle').trim(),
        colorScheme: getComputedStyle(element).colorScheme,
        signature: element.querySelector('[data-brand-format="signature"]')?.getAttribute('data-brand-composition'),
      })),
    );
    expect(previews).toEqual([
      { name: 'classic-light', background: '240 20% 97.1%', stIdle: '240 11% 50%', colorScheme: 'light', signature: 'color-on-light' },
      { name: 'classic-dark', background: '240 37% 7.5%', stIdle: '240 16% 60.8%', colorScheme: 'dark', signature: 'color-on-dark' },
      { name: 'graphite-light', background: '0 0% 97.2549%', stIdle: '0 0% 36.8627%', colorScheme: 'light', signature: 'color-on-light' },
      { name: 'graphite-dark', background: '0 0% 6.66667%', stIdle: '0 0% 67.0588%', colorScheme: 'dark', signature: 'color-on-dark' },
    ]);
    await page.context().close();
  });

  it('gives App surfaces, tone palettes and shadows the values of the theme around them', async () => {
    const page = await openPage({ reducedMotion: 'reduce' });
    const tokens = await page.evaluate(() => {
      const probe = (parent: Element, attributes: Record<string, string>, names: string[]) => {
        const element = document.createElement('div');
        for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
        parent.append(element);
        const style = getComputedStyle(element);
        const values = Object.fromEntries(names.map((name) => [name, style.getPropertyValue(name).trim()]));
        element.remove();
        return values;
      };
      const preview = (name: string) => document.querySelector(`[data-preview-name="${name}"]`)!;
      return {
        appSurfaceOnClassicLightRoot: probe(document.body, { 'data-app-surface': '' }, ['--background', '--border']),
        previewSurfaceInClassicLight: probe(preview('classic-light'), { 'data-theme-preview-surface': '' }, ['--background']),
        previewSurfaceInGraphiteLight: probe(preview('graphite-light'), { 'data-theme-preview-surface': '' }, ['--background']),
        appSurfaceInDarkPreview: probe(preview('classic-dark'), { 'data-app-surface': '' }, ['--background']),
        trafficInLight: probe(preview('classic-light'), { 'data-tone-palette': 'traffic' }, ['--tone-success']),
        colorblindInDark: probe(preview('graphite-dark'), { 'data-tone-palette': 'colorblind' }, ['--tone-danger']),
        graphiteLightElevation: probe(preview('graphite-light'), {}, ['--elev-1']),
        classicDarkMapCanvas: probe(preview('classic-dark'), {}, ['--xy-background-color']),
      };
    });
    expect(tokens).toEqual({
      appSurfaceOnClassicLightRoot: { '--background': '45 18% 95.7%', '--border': '42 17% 88%' },
      previewSurfaceInClassicLight: { '--background': '45 18% 95.7%' },
      previewSurfaceInGraphiteLight: { '--background': '0 0% 97.2549%' },
      appSurfaceInDarkPreview: { '--background': '240 37% 7.5%' },
      trafficInLight: { '--tone-success': '152 62% 32%' },
      colorblindInDark: { '--tone-danger': '14 85% 62%' },
      graphiteLightElevation: { '--elev-1': '0 1px 2px hsl(0 0% 10.6% / .05)' },
      classicDarkMapCanvas: { '--xy-background-color': 'hsl(240 53% 6.7%)' },
    });
    await page.context().close();
  });

  it('follows the page appearance on the root, with the dark set and the graphite set', async () => {
    const page = await openPage({ colorScheme: 'dark', reducedMotion: 'reduce' });
    const root = () =>
      page.evaluate(() => ({
        dark: document.documentElement.classList.contains('dark'),
        themePackage: document.documentElement.getAttribute('data-theme-package'),
        background: getComputedStyle(document.body).backgroundColor,
      }));
    expect(await root()).toMatchObject({ dark: true, themePackage: 'classic' });
    await page.screenshot({ path: join(screenshotDir, 'page-dark.png'), fullPage: false });
    await page.getByRole('group', { name: 'Package' }).getByRole('button', { name: 'graphite' }).click();
    // Graphite dark's background, 0 0% 6.66667%. Under reduced motion every change still runs a
    // 0.01 ms transition, so the new colour shows from the next frame.
    await expect.poll(root).toEqual({ dark: true, themePackage: 'graphite', background: 'rgb(17, 17, 17)' });
    await page.getByRole('group', { name: 'Mode' }).getByRole('button', { name: 'light' }).click();
    expect(await root()).toMatchObject({ dark: false, themePackage: 'graphite' });
    await page.context().close();
  });

  it('moves the tab indicator with a transition, and without one under reduced motion', async () => {
    for (const reducedMotion of ['no-preference', 'reduce'] as const) {
      const page = await openPage({ reducedMotion });
      const preview = page.locator('[data-preview-name="classic-light"]');
      const indicator = preview.locator('[role="tablist"] [data-slot="tab-indicator"]');
      const before = await indicator.evaluate((element) => element.getBoundingClientRect().left);
      await preview.getByRole('tab', { name: 'Runs' }).click();
      const styles = await indicator.evaluate((element) => ({
        transition: element.style.transition,
        leftNow: element.getBoundingClientRect().left,
      }));
      if (reducedMotion === 'reduce') {
        expect(styles.transition).toBe('none');
        expect(styles.leftNow).toBeGreaterThan(before);
      } else {
        expect(styles.transition).toContain('transform 0.35s');
      }
      await expect
        .poll(() => indicator.evaluate((element) => element.getBoundingClientRect().left))
        .toBeGreaterThan(before + 40);
      // Every other animation and transition of the page finishes at once under reduced motion.
      const skeleton = await preview.locator('[data-slot="skeleton"]').first().evaluate((element) => {
        const style = getComputedStyle(element);
        return { name: style.animationName, duration: style.animationDuration };
      });
      const button = await preview.getByRole('button', { name: 'Default' }).first().evaluate((element) => getComputedStyle(element).transitionDuration);
      if (reducedMotion === 'reduce') {
        expect(skeleton.name).toBe('none');
        expect(button).toBe('1e-05s');
      } else {
        expect(skeleton).toEqual({ name: 'skeleton-pulse', duration: '2s' });
        expect(button).toBe('0.12s');
      }
      await page.context().close();
    }
  });

  for (const colorScheme of ['light', 'dark'] as const) {
    it(`passes the accessibility check in the ${colorScheme} theme, with every theme package in its previews`, async () => {
      const page = await openPage({ colorScheme, reducedMotion: 'reduce' });
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      await page.context().close();
    }, 120_000);
  }

  it('draws the edges and states of fields, switches and radio items at 3:1, and placeholders at 4.5:1, in every set', async () => {
    const page = await openPage({ reducedMotion: 'reduce' });
    const measured = await page.evaluate((names) => {
      // The colours from the element up to the first opaque background, top first.
      const backdrop = (element: Element | null): string[] => {
        const layers: string[] = [];
        for (let at = element; at; at = at.parentElement) {
          const color = getComputedStyle(at).backgroundColor;
          layers.push(color);
          if (/^rgb\(/.test(color)) break;
        }
        return layers;
      };
      return names.map((name) => {
        const preview = document.querySelector(`[data-preview-name="${name}"]`)!;
        const input = preview.querySelector('[data-slot="input"]:not(:disabled)')!;
        const offSwitch = preview.querySelector('[data-slot="switch"][data-state="unchecked"]:not(:disabled)')!;
        const radio = (state: string) => preview.querySelector(`[data-slot="radio-group-item"][data-state="${state}"]:not(:disabled)`)!;
        return {
          name,
          inputEdge: getComputedStyle(input).borderTopColor,
          inputFill: backdrop(input),
          placeholder: getComputedStyle(input, '::placeholder').color,
          around: backdrop(input.parentElement),
          switchTrack: backdrop(offSwitch),
          switchAround: backdrop(offSwitch.parentElement),
          radioEdge: getComputedStyle(radio('unchecked')).borderTopColor,
          radioAround: backdrop(radio('unchecked').parentElement),
          radioFill: getComputedStyle(radio('unchecked')).backgroundColor,
          checkedRadio: getComputedStyle(radio('checked')).backgroundColor,
        };
      });
    }, PREVIEW_NAMES);
    const ratios = measured.map((set) => {
      const colour = (layers: string[]) => composite(layers.map(parseComputedColor));
      const around = colour(set.around);
      const radioAround = colour(set.radioAround);
      const round = (value: number) => Math.floor(value * 100) / 100;
      return {
        name: set.name,
        fieldEdge: round(contrastRatio(composite([parseComputedColor(set.inputEdge), around]), around)),
        placeholder: round(contrastRatio(composite([parseComputedColor(set.placeholder), colour(set.inputFill)]), colour(set.inputFill))),
        offSwitch: round(contrastRatio(colour(set.switchTrack), colour(set.switchAround))),
        radioEdge: round(contrastRatio(composite([parseComputedColor(set.radioEdge), radioAround]), radioAround)),
        radioFill: round(contrastRatio(composite([parseComputedColor(set.radioFill), radioAround]), radioAround)),
        checkedRadio: round(contrastRatio(composite([parseComputedColor(set.checkedRadio), radioAround]), radioAround)),
      };
    });
    for (const set of ratios) {
      expect(set.fieldEdge, `${set.name} field edge`).toBeGreaterThanOrEqual(3);
      expect(set.placeholder, `${set.name} placeholder`).toBeGreaterThanOrEqual(4.5);
      expect(set.offSwitch, `${set.name} switch that is off`).toBeGreaterThanOrEqual(3);
      expect(set.radioEdge, `${set.name} radio item`).toBeGreaterThanOrEqual(3);
      // A chosen item is filled so that it stands out from the page more than one that is not.
      expect(set.checkedRadio, `${set.name} chosen radio item`).toBeGreaterThanOrEqual(3);
      expect(set.checkedRadio, `${set.name} chosen radio item`).toBeGreaterThan(set.radioFill);
    }
    await page.context().close();
  });
});
