// The looks in which a new page is screenshot and checked: light and dark, each at a large and a
// small laptop window.
export const SCREENSHOT_LOOKS = [
  { colorScheme: 'light', viewport: { width: 1440, height: 900 } },
  { colorScheme: 'light', viewport: { width: 1024, height: 640 } },
  { colorScheme: 'dark', viewport: { width: 1440, height: 900 } },
  { colorScheme: 'dark', viewport: { width: 1024, height: 640 } },
] as const;
