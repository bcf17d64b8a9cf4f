this is no JSON
