// A comment's screenshot in Chromium (jsdom draws nothing): the development page's surface drawn
// into a real PNG, read back pixel by pixel. A password, a sensitive part and a field's value must
// come out blank while the rest of the surface is drawn.
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { CapturedSurface } from '../dev/chat/annotationCapturePage/main';
import { openDevelopmentPage, type DevelopmentPage } from './support/developmentPages';

const PAGE_PATH = '/dev/chat/annotationCapturePage/index.html';

let devPage: DevelopmentPage;
let browser: Browser;

beforeAll(async () => {
  devPage = await openDevelopmentPage(PAGE_PATH);
  browser = devPage.browser;
});
afterAll(async () => {
  await devPage.close();
});

interface RegionColours {
  /** Distinct colours as "r,g,b" texts, at most a few. */
  colours: string[];
}

it('draws the surface at its own size with passwords, sensitive parts and field values blank', async () => {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, deviceScaleFactor: 2 });
  const page = await context.newPage();
  try {
    await page.goto(devPage.pageUrl);
    await page.locator('#surface').waitFor();
    const drawn = await page.evaluate(async () => {
      const handle = Reflect.get(window, 'annotationCapturePage') as { capture: () => Promise<CapturedSurface> };
      const { dataUrl, boxes } = await handle.capture();
      const image = new Image();
      image.src = dataUrl;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const drawing = canvas.getContext('2d')!;
      drawing.drawImage(image, 0, 0);
      // Each part's inside, 4 px in from its edges, so that smoothed borders do not count.
      const region = (id: string): RegionColours => {
        const box = boxes[id]!;
        const pixels = drawing.getImageData(box.x + 4, box.y + 4, box.width - 8, box.height - 8).data;
        const colours = new Set<string>();
        for (let index = 0; index < pixels.length && colours.size < 5; index += 4) colours.add(`${pixels[index]},${pixels[index + 1]},${pixels[index + 2]}`);
        return { colours: [...colours] };
      };
      return {
        mime: dataUrl.slice(0, 'data:image/png'.length),
        size: { width: image.naturalWidth, height: image.naturalHeight },
        marker: region('marker'),
        password: region('password'),
        sensitive: region('sensitive'),
        name: region('name'),
        value: (document.getElementById('name') as HTMLInputElement).value,
      };
    });
    expect(drawn).toEqual({
      mime: 'data:image/png',
      size: { width: 480, height: 240 },
      marker: { colours: ['255,0,0'] },
      password: { colours: ['255,255,255'] },
      sensitive: { colours: ['255,255,255'] },
      name: { colours: ['255,255,255'] },
      value: 'WWWWWWWWWW',
    });
  } finally {
    await context.close();
  }
});
