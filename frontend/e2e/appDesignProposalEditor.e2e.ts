// The App design proposal editor in Chromium on its development page: the accessibility check, a
// dropped piece and a note sent back as the confirm step's answer, and the keyboard reaching every
// control. Screenshots at two window sizes in both themes go to QUARLENT_SCREENSHOT_DIR, or to a
// new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { openDevelopmentPage, type DevelopmentPage } from './support/developmentPages';

const PAGE_PATH = '/dev/apps/designPage/index.html';

let devPage: DevelopmentPage;
let screenshotDir: string;

beforeAll(async () => {
  devPage = await openDevelopmentPage(PAGE_PATH);
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-proposal-editor-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`proposal editor screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await devPage.close();
});

async function openPage(options: { colorScheme?: 'light' | 'dark'; viewport?: { width: number; height: number } } = {}): Promise<Page> {
  const context = await devPage.browser.newContext({ viewport: options.viewport ?? { width: 1440, height: 900 }, colorScheme: options.colorScheme ?? 'light' });
  const page = await context.newPage();
  await page.goto(devPage.pageUrl);
  await page.getByRole('region', { name: 'Personalizar propuesta' }).waitFor();
  return page;
}

describe('the App design proposal editor', () => {
  it('passes the accessibility check and sends a dropped piece with a note as the answer', async () => {
    const page = await openPage();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.getByRole('checkbox', { name: 'Gráficos' }).click();
    await page.getByRole('button', { name: 'Editar la propuesta' }).click();
    const notes = page.getByRole('textbox', { name: '¿Qué quieres cambiar o agregar?' });
    expect(await notes.evaluate((element) => element === document.activeElement)).toBe(true);
    await page.keyboard.type('Necesito ver los casos por comercio.');
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.getByRole('button', { name: 'Actualizar propuesta' }).click();
    const answer = JSON.parse(await page.getByTestId('proposal-answer').innerText()) as { kind: string; text: string };
    expect(answer.kind).toBe('free_text');
    expect(answer.text.split('\n')).toEqual([
      'Ajusta esta propuesta antes de construir. Mi selección:',
      'Esperado y acreditado: Indicadores',
      'Liquidaciones por entidad: Tabla dinámica',
      'Liquidaciones pendientes: Tabla de detalle, Filtro de fechas, Formatos condicionales',
      'Necesito ver los casos por comercio.',
      'Presenta el diseño actualizado y las preguntas pendientes en el panel lateral.',
    ]);
    await page.context().close();
  });

  it('reaches the pieces and the buttons with Tab and toggles a piece with Space', async () => {
    const page = await openPage();
    await page.getByRole('checkbox', { name: 'Indicadores' }).focus();
    await page.keyboard.press('Space');
    expect(await page.getByRole('checkbox', { name: 'Indicadores' }).getAttribute('aria-checked')).toBe('false');
    await page.getByRole('button', { name: 'Actualizar propuesta' }).waitFor();
    const focusedNames: string[] = [];
    for (let step = 0; step < 8; step += 1) {
      await page.keyboard.press('Tab');
      focusedNames.push(await page.evaluate(() => document.activeElement?.textContent.trim() ?? ''));
    }
    expect(focusedNames).toEqual(expect.arrayContaining(['Atrás', 'Editar la propuesta', 'Actualizar propuesta']));
    await page.context().close();
  });

  it('looks right at two window sizes in both themes', async () => {
    for (const colorScheme of ['light', 'dark'] as const) {
      for (const viewport of [
        { width: 1440, height: 900 },
        { width: 1024, height: 640 },
      ]) {
        const page = await openPage({ colorScheme, viewport });
        await page.getByRole('checkbox', { name: 'Tabla dinámica' }).click();
        await page.getByRole('button', { name: 'Editar la propuesta' }).click();
        await page.keyboard.type('Agrupar por comercio.');
        await page.getByRole('button', { name: 'Actualizar propuesta' }).focus();
        await page.screenshot({ path: join(screenshotDir, `proposal-editor-${colorScheme}-${String(viewport.width)}x${String(viewport.height)}.png`), fullPage: true });
        await page.context().close();
      }
    }
  });
});
