// The personal and organization settings pages.
export const settings = {
  languageSaveFailed: 'The language could not be changed. Your previous language is still active.',
};
