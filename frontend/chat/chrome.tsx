// The chat's part of the page chrome around the signed-in pages: the annotation session.
export { AnnotationSessionProvider, type AnnotationSessionProviderProps } from './annotations/AnnotationSessionProvider';
