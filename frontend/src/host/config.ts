// Build-time values the page shares with the host's configuration.
export const API_ORIGIN = 'https://api.tevrando.com';
export const WEBSITE_ORIGIN = 'https://www.tevrando.com';
