// A page of the development server (/dev/chat/annotationCapturePage/index.html): a small surface
// with filled fields and marked parts, and `window.annotationCapturePage.capture()`, which draws it
// as a comment's screenshot and hands back the PNG as a data URL with where each part sat. The
// production build does not include it.
import { captureSurfaceScreenshot } from '../../../chat/annotations/annotationScreenshot';

const SURFACE = `
  <div id="surface" style="position: relative; width: 480px; height: 240px; background: #ffffff; font: 16px sans-serif">
    <div id="marker" style="position: absolute; left: 16px; top: 16px; width: 64px; height: 32px; background: #ff0000"></div>
    <input id="password" type="password" value="correct horse battery staple"
      style="position: absolute; left: 16px; top: 72px; width: 200px; height: 32px; border: 2px solid #000000; background: #000000; color: #00ff00">
    <div id="sensitive" data-sensitive style="position: absolute; left: 240px; top: 72px; width: 200px; height: 32px; background: #0000ff; color: #ffffff">4111 1111 1111 1111</div>
    <input id="name" type="text" value="WWWWWWWWWW"
      style="position: absolute; left: 16px; top: 128px; width: 200px; height: 32px; border: 0; background: #ffffff; color: #000000; font: 24px monospace">
  </div>`;

export interface CapturedSurface {
  dataUrl: string;
  boxes: Record<string, { x: number; y: number; width: number; height: number }>;
}

function boxesUnder(surface: HTMLElement): CapturedSurface['boxes'] {
  const origin = surface.getBoundingClientRect();
  const boxes: CapturedSurface['boxes'] = {};
  for (const element of surface.querySelectorAll<HTMLElement>('[id]')) {
    const rect = element.getBoundingClientRect();
    boxes[element.id] = { x: rect.left - origin.left, y: rect.top - origin.top, width: rect.width, height: rect.height };
  }
  return boxes;
}

async function capture(): Promise<CapturedSurface> {
  const surface = document.getElementById('surface');
  if (!surface) throw new Error('the surface is missing');
  const image = await captureSurfaceScreenshot(surface, { hasChanged: () => false });
  const dataUrl = await new Promise<string>((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(typeof reader.result === 'string' ? reader.result : '');
    reader.onerror = () => reject(reader.error ?? new Error('the image could not be read'));
    reader.readAsDataURL(image);
  });
  return { dataUrl, boxes: boxesUnder(surface) };
}

const root = document.getElementById('root');
if (root) {
  root.innerHTML = SURFACE;
  Reflect.set(window, 'annotationCapturePage', { capture });
}
