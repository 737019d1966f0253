export function apiRoute(path: string): string {
  return `/api/${path}`;
}

export const apiOrigin = 'https://api.example.test';
