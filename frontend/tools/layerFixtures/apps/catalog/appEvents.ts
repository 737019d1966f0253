export function notifyAppChanged(): void {
  dispatchEvent(new Event('app-changed'));
}

addEventListener('app-changed', () => undefined);
