export function apiRoute(path: string): string {
  return `/api/${path}`;
}
