// What a new user meets on the built pages, in both themes: no serious accessibility violation on
// any of them, a visible focus ring on every control reached with Tab, and a sign-in page that is
// whole at the window's minimum size.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { addStandInShell, startWebClientWorld, type WebClientWorld } from './support/webClient';

const THEMES = ['light', 'dark'] as const;
type Theme = (typeof THEMES)[number];

let world: WebClientWorld;

beforeAll(async () => {
  world = await startWebClientWorld();
});
afterAll(async () => {
  await world.close();
});

async function openPage(theme: Theme, viewport = { width: 1440, height: 900 }): Promise<Page> {
  const context = await world.browser.newContext({ ignoreHTTPSErrors: true, colorScheme: theme, viewport, reducedMotion: 'reduce' });
  return context.newPage();
}

/** A signed-in user of two organizations with none active: the organization gate lets them choose. */
async function openOrganizationChooser(theme: Theme): Promise<Page> {
  const user = world.api.addUser();
  for (const name of ['Northwind Finance', 'Contoso Treasury']) {
    world.api.auth.addMember(world.api.addOrganization({ name }).id, user.id, 'member');
  }
  const page = await openPage(theme);
  await addStandInShell(page, { storedToken: world.api.startSession(user.id, null) });
  await page.goto(`${world.pageOrigin}/chat/new`);
  await page.getByRole('heading', { name: 'Choose an organization' }).waitFor();
  return page;
}

/** A signed-in user of no organization: the gate asks to create one. */
async function openOrganizationCreation(theme: Theme): Promise<Page> {
  const user = world.api.addUser();
  const page = await openPage(theme);
  await addStandInShell(page, { storedToken: world.api.startSession(user.id, null) });
  await page.goto(`${world.pageOrigin}/chat/new`);
  await page.getByRole('heading', { name: 'Create your organization' }).waitFor();
  return page;
}

const PAGES: { name: string; open: (theme: Theme) => Promise<Page> }[] = [
  {
    name: 'sign-in',
    async open(theme) {
      const page = await openPage(theme);
      await page.goto(`${world.pageOrigin}/login`);
      await page.getByRole('heading', { name: 'Sign in', exact: true }).waitFor();
      return page;
    },
  },
  {
    name: 'e-mail verification',
    async open(theme) {
      const page = await openPage(theme);
      await page.addInitScript(() => {
        sessionStorage.setItem('quarlent.pending-email-verification.v1', JSON.stringify({ maskedEmail: 'a***@example.com' }));
      });
      await page.goto(`${world.pageOrigin}/verify-email`);
      await page.getByText('a***@example.com').first().waitFor();
      return page;
    },
  },
  {
    name: 'sign-up',
    async open(theme) {
      const page = await openPage(theme);
      await page.goto(`${world.pageOrigin}/sign-up`);
      await page.getByLabel('Organization').waitFor();
      return page;
    },
  },
  {
    name: 'invitation',
    async open(theme) {
      const organization = world.api.addOrganization({ name: 'Globex Treasury' });
      const invitation = world.api.access.invite({ organizationId: organization.id, email: 'invitee@example.com' });
      const page = await openPage(theme);
      await page.goto(`${world.pageOrigin}/accept-invitation/${invitation.id}`);
      await page.getByRole('link', { name: 'Create account' }).waitFor();
      return page;
    },
  },
  {
    name: 'closed-beta status',
    async open(theme) {
      const user = world.api.addUser();
      world.api.access.addApplication(user.id, { status: 'pending' });
      world.api.access.mode = 'closed_beta';
      const page = await openPage(theme);
      await addStandInShell(page, { storedToken: world.api.startSession(user.id, null) });
      await page.goto(`${world.pageOrigin}/chat/new`);
      await page.getByRole('heading', { name: 'You are on the list' }).waitFor();
      world.api.access.mode = 'open';
      return page;
    },
  },
  { name: 'organization chooser', open: openOrganizationChooser },
  { name: 'organization creation', open: openOrganizationCreation },
  {
    name: 'not found',
    async open(theme) {
      const page = await openPage(theme);
      await page.goto(`${world.pageOrigin}/no/such/page`);
      await page.getByRole('heading', { name: 'Page not found' }).waitFor();
      return page;
    },
  },
  {
    name: 'saved-session failure',
    async open(theme) {
      const page = await openPage(theme);
      await addStandInShell(page, { storedToken: null, readFailure: 'Could not read native credential storage' });
      await page.goto(`${world.pageOrigin}/chat/new`);
      await page.getByRole('button', { name: 'Retry' }).waitFor();
      return page;
    },
  },
];

describe('the accessibility check', () => {
  for (const theme of THEMES) {
    it.each(PAGES.map((entry) => [entry.name, entry] as const))(`passes on the %s page, ${theme}`, async (_name, entry) => {
      const page = await entry.open(theme);
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      await page.context().close();
    });
  }
});

interface FocusedControl {
  name: string;
  tag: string;
  outline: string;
  outlineOffset: string;
  borderColor: string;
  boxShadow: string;
}

/** What the focused control shows, or null when nothing of the page has the focus. */
function focusedControl(page: Page): Promise<FocusedControl | null> {
  return page.evaluate(async () => {
    const element = document.activeElement;
    if (!(element instanceof HTMLElement) || element === document.body) return null;
    // Read the focus style once its transitions (0.01 ms under reduced motion) have run.
    await Promise.all(element.getAnimations().map((animation) => animation.finished));
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const style = getComputedStyle(element);
    return {
      name: (element.getAttribute('aria-label') ?? element.textContent).trim() || element.getAttribute('placeholder') || element.tagName,
      tag: element.tagName.toLowerCase(),
      outline: `${style.outlineStyle} ${style.outlineWidth} ${style.outlineColor}`,
      outlineOffset: style.outlineOffset,
      borderColor: style.borderTopColor,
      boxShadow: style.boxShadow,
    };
  });
}

/**
 * The control that has the first focus, then each one Tab reaches until the focus leaves the page's
 * controls or comes back, with what each showed.
 */
async function tabThrough(page: Page, limit = 20): Promise<FocusedControl[]> {
  const first = await focusedControl(page);
  const seen: FocusedControl[] = first === null ? [] : [first];
  for (let step = 0; step < limit; step += 1) {
    await page.keyboard.press('Tab');
    const focused = await focusedControl(page);
    if (focused === null || seen.some((control) => control.name === focused.name)) break;
    seen.push(focused);
  }
  return seen;
}

/** The ring colour of the theme, as the browser computes it. */
async function colourOf(page: Page, cssColor: string): Promise<string> {
  return page.evaluate((value) => {
    const probe = document.createElement('span');
    probe.style.color = value;
    document.body.append(probe);
    const computed = getComputedStyle(probe).color;
    probe.remove();
    return computed;
  }, cssColor);
}

describe('keyboard focus', () => {
  for (const theme of THEMES) {
    it(`shows a 2 px solid ring on every control of the sign-in page and the organization chooser, ${theme}`, async () => {
      const signIn = await PAGES[0]!.open(theme);
      const ring = await colourOf(signIn, 'hsl(var(--ring))');
      const fieldFocusBorder = await colourOf(signIn, 'var(--input-border-focus)');
      // The email field has the first focus.
      await expect.poll(() => focusedControl(signIn).then((control) => control?.name)).toBe('name@company.com');
      const signInControls = await tabThrough(signIn);
      expect(signInControls.map((control) => control.name)).toEqual([
        'name@company.com',
        'Your password',
        'Show password',
        'Sign in',
        'Continue with Google',
        'Create account',
      ]);
      for (const control of signInControls) {
        if (control.tag === 'input') {
          // Fields show their focus with the focus border and the wide soft ring.
          expect(control, control.name).toMatchObject({ borderColor: fieldFocusBorder });
          expect(control.boxShadow, control.name).not.toBe('none');
        } else {
          expect(control, control.name).toMatchObject({ outline: `solid 2px ${ring}`, outlineOffset: '2px' });
        }
      }
      await signIn.context().close();

      const chooser = await openOrganizationChooser(theme);
      // With none active, the first organization has the first focus.
      await expect.poll(() => focusedControl(chooser).then((control) => control?.name)).toContain('Northwind Finance');
      const chooserControls = await tabThrough(chooser);
      expect(chooserControls.map((control) => control.name)).toEqual([
        expect.stringContaining('Northwind Finance'),
        expect.stringContaining('Contoso Treasury'),
        'Sign out',
      ]);
      for (const control of chooserControls) {
        expect(control, control.name).toMatchObject({ outline: `solid 2px ${ring}`, outlineOffset: '2px' });
      }
      await chooser.context().close();
    });
  }
});

describe('the sign-in page at small window sizes', () => {
  for (const viewport of [
    { width: 1024, height: 640 },
    { width: 1280, height: 800 },
  ]) {
    it(`fits ${String(viewport.width)}×${String(viewport.height)} without scrolling, and no card of the illustration covers another`, async () => {
      const page = await openPage('light', viewport);
      await page.goto(`${world.pageOrigin}/login`);
      await page.locator('[data-slot="auth-engine-dataset"]').waitFor();
      const layout = await page.evaluate(() => {
        const box = (element: Element) => {
          const rect = element.getBoundingClientRect();
          return { left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom };
        };
        const cards = [...document.querySelectorAll('[data-node], [data-slot="auth-engine-dataset"]')].map((element) => ({
          name: element.getAttribute('data-node') ?? 'dataset card',
          ...box(element),
        }));
        const spilled = [...document.querySelectorAll('[data-node]')]
          .filter((card) => [...card.children].some((line) => line.scrollWidth > line.clientWidth + 1 || box(line).right > box(card).right))
          .map((card) => card.getAttribute('data-node'));
        const panel = document.querySelector('[data-slot="auth-engine-panel"]')!;
        const clipped = cards.filter((card) => card.top < box(panel).top || card.bottom > box(panel).bottom).map((card) => card.name);
        return {
          scrollHeight: document.documentElement.scrollHeight,
          scrollWidth: document.documentElement.scrollWidth,
          cards,
          spilled,
          clipped,
        };
      });
      expect(layout.scrollHeight).toBe(viewport.height);
      expect(layout.scrollWidth).toBe(viewport.width);
      expect(layout.cards).toHaveLength(8);
      expect(layout.spilled).toEqual([]);
      expect(layout.clipped).toEqual([]);
      const overlaps: string[] = [];
      layout.cards.forEach((first, index) => {
        for (const second of layout.cards.slice(index + 1)) {
          const apart =
            first.right <= second.left || second.right <= first.left || first.bottom <= second.top || second.bottom <= first.top;
          if (!apart) overlaps.push(`${first.name} and ${second.name}`);
        }
      });
      expect(overlaps).toEqual([]);
      await page.context().close();
    });
  }
});
